// TimeZone: identifiers and offsets must be exactly ICU's, since ICU's formatter writes the
// times the plain formatter does not. ICU's own zone classes are the reference throughout.

#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "QuellinWidgets/platform/foundation/TimeZone.hpp"

namespace {

using foundation::TimeZone;

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::unique_ptr<icu::TimeZone> icuZone(const std::string& id) {
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
}

int64_t icuOffset(const icu::TimeZone& zone, double milliseconds) {
    int32_t raw = 0, daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(milliseconds, false, raw, daylight, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return static_cast<int64_t>(raw) + daylight;
}

constexpr double kMillisecondsPerDay = 86'400'000.0;
constexpr double kYear1850 = -3'786'825'600'000.0;
constexpr double kYear2150 = 5'680'281'600'000.0;

// Every zone ICU knows, at moments spread over three centuries and on both sides of every
// switch it makes between them: the stored transitions and, later, the yearly rule.
TEST(TimeZoneTest, EveryZoneGivesICUsOffsets) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_ANY, nullptr, nullptr, status));
    ASSERT_TRUE(U_SUCCESS(status));
    int zones = 0;
    while (const icu::UnicodeString* id = ids->snext(status)) {
        const std::string name = utf8(*id);
        const std::optional<TimeZone> zone = TimeZone::named(name);
        ASSERT_TRUE(zone) << name;
        EXPECT_EQ(zone->identifier(), name);
        const auto reference = icuZone(name);
        ++zones;

        // Eleven days and seven hours apart, so that the moments walk through weekdays, hours
        // and both halves of each year.
        for (double moment = kYear1850; moment < kYear2150;
             moment += 11 * kMillisecondsPerDay + 7 * 3'600'000.0) {
            ASSERT_EQ(zone->millisecondsFromGMT(moment), icuOffset(*reference, moment))
                << name << " at " << moment;
        }
        const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(reference.get());
        ASSERT_NE(basic, nullptr) << name;
        icu::TimeZoneTransition transition;
        double after = kYear1850;
        while (basic->getNextTransition(after, false, transition) &&
               transition.getTime() < kYear2150) {
            after = transition.getTime();
            for (double moment : {after - 1000.0, after - 1.0, after, after + 1.0}) {
                ASSERT_EQ(zone->millisecondsFromGMT(moment), icuOffset(*reference, moment))
                    << name << " near the switch at " << after;
            }
        }
    }
    EXPECT_GT(zones, 400);
}

TEST(TimeZoneTest, SecondsFromGMTFollowDaylightSavingTime) {
    const struct {
        const char* zone;
        double unixTime;
        int seconds;
    } cases[] = {
        {"UTC", 1765807200, 0},
        {"Europe/Berlin", 1765807200, 3600},  // December: standard time
        {"Europe/Berlin", 1750000000, 7200},  // June: summer time
        {"America/New_York", 1765807200, -18000},
        {"Asia/Kolkata", 1765807200, 19800},
        {"Australia/Sydney", 1765807200, 39600},  // southern summer
        {"Australia/Sydney", 1750000000, 36000},
        {"US/Pacific", 1750000000, -25200},  // a link to America/Los_Angeles
    };
    for (const auto& c : cases) {
        const auto zone = TimeZone::named(c.zone);
        ASSERT_TRUE(zone) << c.zone;
        EXPECT_EQ(zone->secondsFromGMT(foundation::Date::fromUnixTime(c.unixTime)), c.seconds)
            << c.zone << " at " << c.unixTime;
    }
}

TEST(TimeZoneTest, FixedOffsetsAreReadAsICUReadsThem) {
    const struct {
        const char* given;
        const char* identifier;
        int seconds;
    } cases[] = {
        {"GMT+5", "GMT+05:00", 5 * 3600},
        {"GMT-0330", "GMT-03:30", -(3 * 3600 + 30 * 60)},
        {"gmt+5:30", "GMT+05:30", 5 * 3600 + 30 * 60},
        {"GMT+05:30:15", "GMT+05:30:15", 5 * 3600 + 30 * 60 + 15},
        {"GMT+053015", "GMT+05:30:15", 5 * 3600 + 30 * 60 + 15},
        {"GMT+23:59", "GMT+23:59", 23 * 3600 + 59 * 60},
        {"GMT-00", "GMT", 0},
    };
    for (const auto& c : cases) {
        const auto zone = TimeZone::named(c.given);
        ASSERT_TRUE(zone) << c.given;
        EXPECT_EQ(zone->identifier(), c.identifier) << c.given;
        EXPECT_EQ(zone->secondsFromGMT(foundation::Date{0}), c.seconds) << c.given;
        const auto reference = icuZone(c.given);
        icu::UnicodeString referenceID;
        EXPECT_EQ(utf8(reference->getID(referenceID)), c.identifier) << c.given;
        EXPECT_EQ(reference->getRawOffset(), c.seconds * 1000) << c.given;
    }
}

TEST(TimeZoneTest, OtherTextNamesNoZone) {
    const char* notZones[] = {
        "",
        "Mars/Olympus",
        "europe/berlin",  // the database's spelling only
        "Europe/Berlin ",
        " Europe/Berlin",
        "Europe/Berlin\n",
        "../../etc/passwd",
        "GMT+24",
        "GMT+5:7",
        "GMT+123:45",
        "GMT+05:60",
        "GMT+05:30:60",
        "GMT+05:30:",
        "GMT5",
        "GMT+",
        "GMT+1234567",
        "GMT+5x",
        "Europe/Z\xC3\xBCrich",
    };
    for (const char* text : notZones) {
        EXPECT_FALSE(TimeZone::named(text)) << '"' << text << '"';
        EXPECT_EQ(*icuZone(text), icu::TimeZone::getUnknown()) << "ICU agrees on \"" << text << '"';
    }
    EXPECT_FALSE(TimeZone::named(std::string("UTC\0junk", 8)));
}

TEST(TimeZoneTest, UnknownIsICUsUnknownZone) {
    const TimeZone unknown = TimeZone::unknown();
    icu::UnicodeString id;
    EXPECT_EQ(unknown.identifier(), utf8(icu::TimeZone::getUnknown().getID(id)));
    EXPECT_EQ(unknown.secondsFromGMT(foundation::Date{787500000}), 0);
}

// The host's zone follows TZ, in any of the forms the C library accepts, over the system's.
// (ICU's own detection keeps a path as the zone's name, which then names no zone.)
TEST(TimeZoneTest, CurrentZoneFollowsTZ) {
    const char* saved = std::getenv("TZ");
    const std::optional<std::string> previous =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    const struct {
        const char* tz;
        const char* expected;
    } cases[] = {
        {"Europe/Berlin", "Europe/Berlin"},
        {":Asia/Tokyo", "Asia/Tokyo"},
        {"/usr/share/zoneinfo/America/New_York", "America/New_York"},
        {"posix/Europe/Paris", "Europe/Paris"},
        {"UTC", "UTC"},
        // POSIX rules, read by the C library: its abbreviation when the database has that zone.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "CET"},
        {"EST5EDT", "EST5EDT"},
        {"UTC0", "UTC"},
        {"XYZ-3", "GMT+03:00"},
        {"<+0530>-5:30", "GMT+05:30"},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(TimeZone::current().identifier(), c.expected) << c.tz;
    }
    if (previous) {
        setenv("TZ", previous->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
