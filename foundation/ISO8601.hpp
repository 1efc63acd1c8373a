#pragma once
// ISO 8601 internet date-times ("2025-12-15T14:00:00Z", "2025-12-15T15:00:00.5+01:00"), as the
// host's command line takes them. Pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"
#include "foundation/PublicAPI.hpp"

namespace foundation {

/// The moment a date-time names; nothing unless it has a date, a time and a zone ("Z" or an
/// offset), each field in range.
QUELLIN_PUBLIC_API [[nodiscard]] std::optional<Date> dateFromISO8601(std::string_view text);
/// Whether a written moment shows its milliseconds only when it has any, or always (so that a
/// column of times lines up, as in a log).
enum class ISO8601Milliseconds { whenPresent, always };
/// The moment in UTC to the nearest millisecond ("2025-12-15T14:00:00Z",
/// "2025-12-15T14:00:00.250Z"); "invalid" for a date that is not finite.
QUELLIN_PUBLIC_API [[nodiscard]] std::string iso8601String(
    Date date, ISO8601Milliseconds milliseconds = ISO8601Milliseconds::whenPresent);

}  // namespace foundation
