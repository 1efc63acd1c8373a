#pragma once
// The values several events write alike, so each is worded once: typed values by their names,
// optional values as null, budgets as a count or "unlimited", durations in seconds, dates as the
// clock shows them in a sentence, sizes in megabytes for people. Pure.

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "foundation/Date.hpp"
#include "host/events/EventLine.hpp"

namespace host::events {

template <typename Value>
[[nodiscard]] EventFields orNull(const std::optional<Value>& value) {
    return value ? EventFields(*value) : EventFields(nullptr);
}

/// The names of `values` in `table`, as a list.
template <class Table, class Values>
[[nodiscard]] EventFields namesIn(const Table& table, const Values& values) {
    EventFields names = EventFields::array();
    for (const auto& value : values) names.push_back(table.nameOf(value));
    return names;
}

/// The name of `value` in `table`, or null.
template <class Table, class Value>
[[nodiscard]] EventFields nameOrNull(const Table& table, const std::optional<Value>& value) {
    return value ? EventFields(table.nameOf(*value)) : EventFields(nullptr);
}

/// A count the daily budget allows, or "unlimited" without a budget.
[[nodiscard]] EventFields budgetCount(const std::optional<int>& count);

/// The date with milliseconds, or null.
[[nodiscard]] EventFields dateOrNull(const std::optional<foundation::Date>& date);

[[nodiscard]] double seconds(std::chrono::milliseconds duration);

/// "14:02:00" of a date, for sentences.
[[nodiscard]] std::string timeOfDay(foundation::Date date);

/// "31.5 MB", for sentences.
[[nodiscard]] std::string megabytes(std::uint64_t bytes);

}  // namespace host::events
