#pragma once
// A timeline: entries in date order, each shown from its date until the next entry's date, and
// the policy that tells the host when to ask again. Entries meet the host's contract through a
// `date` member; their relevance is the host's default.

#include <concepts>
#include <vector>

#include "foundation/Date.hpp"

namespace widgetkit {

template <class E>
concept TimelineEntry = std::copy_constructible<E> && requires(const E& entry) {
    { entry.date } -> std::convertible_to<foundation::Date>;
};

/// When the host should ask for a new timeline.
class TimelineReloadPolicy {
  public:
    enum class Kind { atEnd, after, never };

    /// Ask again at or after `date`.
    [[nodiscard]] static TimelineReloadPolicy after(foundation::Date date) {
        return TimelineReloadPolicy(Kind::after, date);
    }
    /// Ask again once the last entry's date has passed.
    [[nodiscard]] static TimelineReloadPolicy atEnd() {
        return TimelineReloadPolicy(Kind::atEnd, {});
    }
    [[nodiscard]] static TimelineReloadPolicy never() {
        return TimelineReloadPolicy(Kind::never, {});
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    /// The date of an `after` policy.
    [[nodiscard]] foundation::Date date() const { return date_; }

    friend bool operator==(const TimelineReloadPolicy&, const TimelineReloadPolicy&) = default;

  private:
    TimelineReloadPolicy(Kind kind, foundation::Date date) : kind_(kind), date_(date) {}
    Kind kind_;
    foundation::Date date_;
};

template <TimelineEntry Entry>
struct Timeline {
    std::vector<Entry> entries;
    TimelineReloadPolicy policy;

    Timeline(std::vector<Entry> entries_, TimelineReloadPolicy policy_)
        : entries(std::move(entries_)), policy(policy_) {}
};

}  // namespace widgetkit
