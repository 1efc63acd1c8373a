// ISO 8601 date-times as the host's --now and the tool's --updated-at take them: each names
// the nearest double of its instant, in seconds since the reference date.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/ISO8601.hpp"

namespace {

TEST(ISO8601, DateTimesNameTheNearestDoubleOfTheirInstant) {
    struct Case {
        const char* text;
        double expected;
    };
    // Offsets are taken away to reach UTC: 15:00:00.25+01:00 and 13:30:00.25-00:30 both name
    // 14:00:00.25Z. Fractions before the reference date are the delicate ones: 23:59:59.9 is -0.1,
    // but adding the doubles -1 and 0.9 gives -0.09999999999999998, so the whole value has to be
    // rounded once.
    const Case cases[] = {
        {"2001-01-01T00:00:00Z", 0},
        {"2001-01-01T00:00:00.1Z", 0.1},
        {"2001-01-01T00:00:00.100000Z", 0.1},
        {"2001-01-01T00:00:00.000Z", 0},
        {"2025-12-15T14:00:00Z", 787500000},
        {"2025-12-15T14:00:00.5Z", 787500000.5},
        {"2025-12-15T14:00:00.1Z", 787500000.1},
        {"2025-12-15T14:00:00.123456789Z", 787500000.123456789},
        {"2025-12-15T15:00:00.25+01:00", 787500000.25},
        {"2025-12-15T13:30:00.25-00:30", 787500000.25},
        {"2025-12-15t14:00:00.7z", 787500000.7},
        {"2000-12-31T23:59:59.9Z", -0.1},
        {"2000-12-31T23:59:59.999999999999Z", -1e-12},
        {"1970-01-01T00:00:00.3Z", -978307199.7},
        {"1969-12-31T23:59:59.3Z", -978307200.7},
        {"0001-01-01T00:00:00Z", -63113904000},
        {"9999-12-31T23:59:59.999Z", 252423993599.999},
        {"2016-12-31T23:59:60Z", 504921600},  // a leap second reads as the next second
    };
    for (const Case& c : cases) {
        const std::optional<foundation::Date> date = foundation::dateFromISO8601(c.text);
        ASSERT_TRUE(date) << c.text;
        // The comparison is exact on purpose, as a tolerance would accept a neighbouring double.
        EXPECT_EQ(date->timeIntervalSinceReferenceDate, c.expected) << c.text;
    }
}

TEST(ISO8601, TextsThatAreNotInternetDateTimesNameNothing) {
    // Seconds, a zone and the letter T are required, a fraction needs a point and at least one
    // digit, and an offset needs its colon. Second 60 is accepted in the test above but 61 is not,
    // and nothing may stand before or after the text, not even one space.
    const char* refused[] = {
        "",
        "2025-12-15",
        "2025-12-15T14:00:00",
        "2025-12-15T14:00Z",
        "2025-12-15 14:00:00Z",
        "2025-12-15T14:00:00.Z",
        "2025-12-15T14:00:00,5Z",
        "2025-02-30T00:00:00Z",
        "2025-13-01T00:00:00Z",
        "2025-12-15T24:00:00Z",
        "2025-12-15T14:60:00Z",
        "2025-12-15T14:00:61Z",
        "2025-12-15T14:00:00+24:00",
        "2025-12-15T14:00:00+0100",
        "2025-12-15T14:00:00Z ",
        "2025-12-15T14:00:00.5Zjunk",
        "+2025-12-15T14:00:00Z",
    };
    for (const char* text : refused) EXPECT_FALSE(foundation::dateFromISO8601(text)) << text;
}

}  // namespace
