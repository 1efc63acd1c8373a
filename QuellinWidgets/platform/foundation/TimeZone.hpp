#pragma once
// A time zone: an identifier and the offset from GMT it gives at any moment. Zones come from
// ICU's zone database, the same rules and identifiers ICU's own formatters use, read through
// ICU's resource API; "GMT+hh:mm"-style identifiers name a fixed offset. A plain value, cheap
// to copy and safe to share between threads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuellinWidgets/platform/foundation/Date.hpp"

namespace foundation {

class TimeZone {
  public:
    /// The zone with this identifier ("Europe/Berlin", "UTC", "GMT+05:30"), matched exactly as
    /// the database spells it; nothing for any other text.
    [[nodiscard]] static std::optional<TimeZone> named(std::string_view identifier);

    /// The host's zone. When `TZ` is set: the zone it names, or for a POSIX rule the zone of the
    /// C library's abbreviation, else its standard offset as a fixed zone. Otherwise the zone
    /// /etc/localtime links to, else /etc/timezone, else what the C library uses.
    [[nodiscard]] static TimeZone current();

    /// A zone at a fixed offset, named "GMT+hh:mm".
    [[nodiscard]] static TimeZone fixed(std::int64_t secondsFromGMT);

    /// "Etc/Unknown", at GMT: what ICU uses for an identifier it does not know.
    [[nodiscard]] static TimeZone unknown();

    /// The database's identifier; a fixed offset reads "GMT+hh:mm" (with ":ss" when needed).
    [[nodiscard]] const std::string& identifier() const;

    /// Offset from GMT at `date`, in milliseconds, daylight saving time included.
    [[nodiscard]] std::int64_t millisecondsFromGMT(double millisecondsSince1970) const;
    /// Offset from GMT at `date`, in seconds, daylight saving time included.
    [[nodiscard]] int secondsFromGMT(Date date) const;

    struct Rules;

  private:
    explicit TimeZone(std::shared_ptr<const Rules> rules) : rules_(std::move(rules)) {}
    std::shared_ptr<const Rules> rules_;
};

}  // namespace foundation
