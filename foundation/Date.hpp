#pragma once
// A point in time: a 64-bit float count of seconds since 2001-01-01T00:00:00Z, the reference
// date; fractions allowed, negative before it. A plain value; ordering and equality are those
// of the seconds count. The current time comes from the system clock, unless the process that
// answers a request pinned it to reproduce that request.

#include <compare>

#include "foundation/PublicAPI.hpp"

namespace foundation {

/// Seconds between the Unix epoch (1970-01-01) and the reference date (2001-01-01).
inline constexpr double kTimeIntervalBetween1970AndReferenceDate = 978307200.0;

/// A point in time, as seconds since 2001-01-01T00:00:00Z.
struct QUELLIN_PUBLIC_API Date {
    /// Seconds since 2001-01-01T00:00:00Z; fractions allowed, negative before it.
    double timeIntervalSinceReferenceDate = 0;

    /// The current time: the system clock, or the moment a request was pinned to.
    [[nodiscard]] static Date now();
    /// A fixed far-past value that survives a trip through JSON unchanged.
    [[nodiscard]] static const Date& distantPast();
    /// The moment a Unix time names (seconds since 1970-01-01T00:00:00Z).
    [[nodiscard]] static Date fromUnixTime(double secondsSince1970) {
        return Date{secondsSince1970 - kTimeIntervalBetween1970AndReferenceDate};
    }

    /// This moment moved by `seconds`, later when positive.
    [[nodiscard]] Date addingTimeInterval(double seconds) const {
        return Date{timeIntervalSinceReferenceDate + seconds};
    }
    /// Seconds from `other` to this moment, positive when this one is later.
    [[nodiscard]] double timeIntervalSince(Date other) const {
        return timeIntervalSinceReferenceDate - other.timeIntervalSinceReferenceDate;
    }
    /// This moment as a Unix time.
    [[nodiscard]] double timeIntervalSince1970() const {
        return timeIntervalSinceReferenceDate + kTimeIntervalBetween1970AndReferenceDate;
    }

    /// Equal when the seconds are.
    friend bool operator==(Date, Date) = default;
    /// Ordered as the seconds are.
    friend auto operator<=>(Date, Date) = default;
};

}  // namespace foundation
