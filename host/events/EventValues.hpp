#pragma once
// The values several events write alike, so each is worded once: optional values as null,
// durations in seconds, dates as the clock shows them in a sentence, sizes in megabytes for
// people. Pure.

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

/// The date with milliseconds, or null.
[[nodiscard]] EventFields dateOrNull(const std::optional<foundation::Date>& date);

[[nodiscard]] double seconds(std::chrono::milliseconds duration);

/// "14:02:00" of a date, for sentences.
[[nodiscard]] std::string timeOfDay(foundation::Date date);

/// "31.5 MB", for sentences.
[[nodiscard]] std::string megabytes(std::uint64_t bytes);

}  // namespace host::events
