#pragma once
// A timeline: entries in date order, each shown from its date until the next entry's date, and
// the policy that tells the host when to ask again. Entries meet the host's contract through a
// `date` member; their relevance is the host's default.

#include <concepts>
#include <vector>

#include "contract/ReloadPolicy.hpp"
#include "foundation/Date.hpp"

namespace widgetkit {

template <class E>
concept TimelineEntry = std::copy_constructible<E> && requires(const E& entry) {
    { entry.date } -> std::convertible_to<foundation::Date>;
};

/// When the host should ask for a new timeline: the contract's policy, which the host follows
/// as the answer carries it.
using TimelineReloadPolicy = contract::ReloadPolicy;

template <TimelineEntry Entry>
struct Timeline {
    std::vector<Entry> entries;
    TimelineReloadPolicy policy;

    Timeline(std::vector<Entry> entries_, TimelineReloadPolicy policy_)
        : entries(std::move(entries_)), policy(policy_) {}
};

}  // namespace widgetkit
