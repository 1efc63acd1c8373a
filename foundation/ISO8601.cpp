/*
 * Converts between date-time text and Date without keeping any state. Reading takes the fields
 * from fixed character positions, then an optional fraction and a required zone, and counts whole
 * seconds in integers; nearestDouble joins that count to the fraction's digits, so rounding
 * happens once. Writing goes the other way: it rounds to whole milliseconds first and only then
 * splits the count into date and time, so a carry reaches every field.
 */
#include "foundation/ISO8601.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace foundation {

namespace {

// Reads exactly `digits` decimal digits at `pos`.
std::optional<int> fixedNumber(std::string_view text, std::size_t pos, std::size_t digits) {
    // A field that runs past the end yields nothing, so callers may ask for any position without
    // checking the length first.
    if (pos + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool expect(std::string_view text, std::size_t pos, char ch) {
    return pos < text.size() && text[pos] == ch;
}

/// The double nearest to `whole` + 0.`digits`, read as one decimal number: adding a rounded
/// fraction to a large count of seconds would round twice and miss the nearest double.
double nearestDouble(std::int64_t whole, std::string_view digits) {
    while (!digits.empty() && digits.back() == '0') digits.remove_suffix(1);
    // A fraction of zeros alone, such as .000, leaves the whole count as it is.
    if (digits.empty()) return static_cast<double>(whole);
    std::string decimal;
    if (whole >= 0) {
        decimal = std::to_string(whole) + '.' + std::string(digits);
    } else {
        // -5 + 0.25 is -4.75: the whole part one nearer to zero, and the fraction's complement
        // to one, 10^n - D, digit by digit (the last digit is not zero, so it cannot carry).
        std::string complement(digits);
        for (char& c : complement) c = static_cast<char>('9' - (c - '0'));
        complement.back() = static_cast<char>(complement.back() + 1);
        // For whole -1 and digits "5", the complement is "5" and -(whole + 1) is 0, giving "-0.5".
        // The minus sign is written separately because the integer 0 could not carry it.
        decimal = '-' + std::to_string(-(whole + 1)) + '.' + complement;
    }
    double value = 0;
    (void)std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    return value;
}

}  // namespace

std::optional<Date> dateFromISO8601(std::string_view text) {
    const auto year = fixedNumber(text, 0, 4);
    const auto month = fixedNumber(text, 5, 2);
    const auto day = fixedNumber(text, 8, 2);
    const auto hour = fixedNumber(text, 11, 2);
    const auto minute = fixedNumber(text, 14, 2);
    const auto second = fixedNumber(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !expect(text, 4, '-') ||
        !expect(text, 7, '-') || !(expect(text, 10, 'T') || expect(text, 10, 't')) ||
        !expect(text, 13, ':') || !expect(text, 16, ':')) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Second 60 is accepted for leap seconds and simply counts on: 23:59:60 gives the same moment
    // as 00:00:00 of the next day. Hour 24 is refused, and ok() refuses days the month lacks, such
    // as 30 February.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;

    // The date and time up to the seconds fill positions 0 to 18, so a fraction or the zone starts
    // here.
    std::size_t pos = 19;
    std::string_view fraction;
    if (expect(text, pos, '.')) {
        const std::size_t start = ++pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        // A point must be followed by at least one digit.
        if (pos == start) return std::nullopt;
        fraction = text.substr(start, pos - start);
    }
    int offsetSeconds = 0;
    if (expect(text, pos, 'Z') || expect(text, pos, 'z')) {
        ++pos;
    } else if (expect(text, pos, '+') || expect(text, pos, '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        const auto offsetHours = fixedNumber(text, pos + 1, 2);
        const auto offsetMinutes = fixedNumber(text, pos + 4, 2);
        if (!offsetHours || !offsetMinutes || !expect(text, pos + 3, ':') || *offsetHours > 23 ||
            *offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = sign * (*offsetHours * 3600 + *offsetMinutes * 60);
        // Steps over the sign, two hour digits, the colon and two minute digits.
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the zone, even a space, makes the text invalid.
    if (pos != text.size()) return std::nullopt;

    // Whole seconds since the reference date are exact in an integer; only the fraction rounds.
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    // The offset is subtracted because local time is UTC plus the offset: 15:00 at +01:00 is 54000
    // - 3600 = 50400 seconds, or 14:00 UTC. For 2001-01-01T00:00:00Z, 11323 days give 978307200
    // seconds, and the result is 0.
    const std::int64_t seconds =
        days * 86400 + *hour * 3600 + *minute * 60 + *second - offsetSeconds -
        static_cast<std::int64_t>(kTimeIntervalBetween1970AndReferenceDate);
    return Date{nearestDouble(seconds, fraction)};
}

std::string iso8601String(Date date, ISO8601Milliseconds milliseconds) {
    const double unixSeconds = date.timeIntervalSince1970();
    // This must precede the cast to an integer below, which is undefined for NaN and infinities.
    if (!std::isfinite(unixSeconds)) return "invalid";
    // Rounded as a whole count of milliseconds, so that a half millisecond rounds up the same
    // way whatever the seconds before it.
    const auto totalMillis = static_cast<long long>(std::floor(unixSeconds * 1000 + 0.5));
    // Division truncates toward zero, so a negative remainder needs one second less to keep millis
    // between 0 and 999. For -250 ms the quotient 0 becomes -1 and millis is 750, which reads
    // 23:59:59.750 on the day before 1970.
    const long long seconds = totalMillis / 1000 - (totalMillis % 1000 < 0 ? 1 : 0);
    const auto millis = static_cast<int>(totalMillis - seconds * 1000);
    const std::chrono::sys_seconds moment{std::chrono::seconds(seconds)};
    const auto days = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss time{moment - days};
    char buffer[64];
    const int year = static_cast<int>(ymd.year());
    // The test sees the rounded value, so a moment 0.0004 s past a second is written without a
    // fraction unless milliseconds are always wanted.
    if (millis % 1000 != 0 || milliseconds == ISO8601Milliseconds::always) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", year,
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()), millis % 1000);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", year,
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()));
    }
    return buffer;
}

}  // namespace foundation
