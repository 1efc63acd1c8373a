// Locale and zone identifiers, the device's zone in every form TZ takes, and short times of
// day as ICU writes them in a few locales and zones.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"
#include "foundation/Internationalization.hpp"

namespace {

using foundation::Date;
using foundation::ShortTimeFormatter;

// 2025-12-15T14:00:00Z.
constexpr double kDecemberAfternoon = 787500000;
// 2025-06-15T14:00:00Z, when the northern zones keep summer time.
constexpr double kJuneAfternoon = 771688800;

/// Sets TZ (or unsets it, for null) until the value goes away, and restores the C library's
/// reading of it.
class ScopedTZ {
  public:
    explicit ScopedTZ(const char* value) {
        // Copied before TZ is changed, because the pointer from getenv may not survive that.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        if (value != nullptr) {
            setenv("TZ", value, 1);
        } else {
            unsetenv("TZ");
        }
        // localtime_r is not required to look at TZ again by itself, so without this call the C
        // library could go on using the former zone.
        tzset();
    }
    ~ScopedTZ() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Restoring the variable alone is not enough; the C library's own state has to follow it,
        // or later tests would read times in this zone.
        tzset();
    }
    ScopedTZ(const ScopedTZ&) = delete;
    ScopedTZ& operator=(const ScopedTZ&) = delete;

  private:
    // Empty means TZ was not set, which the destructor has to tell apart from an empty value.
    std::optional<std::string> previous_;
};

/// "HH:MM" of `date` as the C library reads TZ.
std::string cLibraryTime(Date date) {
    // The cast drops any fraction of a second, which cannot show in hours and minutes.
    const auto seconds = static_cast<std::time_t>(date.timeIntervalSince1970());
    std::tm local{};
    localtime_r(&seconds, &local);
    // "HH:MM" and its terminator need six bytes, so strftime always has room.
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%H:%M", &local);
    return text.data();
}

TEST(LocaleIdentifier, KnownAreThoseWithDataOfTheirOwn) {
    struct Case {
        const char* name;
        std::string identifier;
        bool known;
    };
    // A known language is enough, so en_XX passes on the strength of "en" while xx_YY fails. The
    // NUL case is given its length of 5, since otherwise it would shrink to "en" and be accepted.
    const Case cases[] = {
        {"language and region", "en_US", true},
        {"language alone", "de", true},
        {"script and region", "sr_Latn_RS", true},
        {"traditional Chinese", "zh_Hant_TW", true},
        {"a hyphen for the underscore", "en-US", true},
        {"a calendar keyword", "th_TH@calendar=buddhist", true},
        {"an unknown region of a known language", "en_XX", true},
        {"empty", "", false},
        {"unknown language and region", "xx_YY", false},
        {"unknown language", "zz", false},
        {"digits", "123", false},
        {"a path", "../../etc/passwd", false},
        {"an embedded NUL", std::string("en\0US", 5), false},
        {"non-ASCII", "d\xC3\xA9_DE", false},
        {"spaces", "en US", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foundation::isKnownLocaleIdentifier(c.identifier), c.known) << c.name;
    }
}

TEST(LocaleIdentifier, TheDevicesLocaleIsOneICUNames) {
    EXPECT_FALSE(foundation::deviceLocaleIdentifier().empty());
}

TEST(TimeZoneIdentifier, KnownAreTheDatabasesSpellingsAndFixedOffsets) {
    struct Case {
        const char* name;
        std::string identifier;
        bool known;
    };
    // Zone names must match the database letter for letter, but the GMT prefix may be in lower
    // case. Offsets go up to 23:59 with minutes and seconds below 60: GMT-0330 is three and a half
    // hours, while GMT+5:7 fails for its single minute digit. Paths are refused here, although the
    // device's TZ may hold one.
    const Case cases[] = {
        {"a zone", "Europe/Berlin", true},
        {"UTC", "UTC", true},
        {"a link to a zone", "US/Pacific", true},
        {"a POSIX-style name in the database", "EST5EDT", true},
        {"an Etc offset zone", "Etc/GMT-3", true},
        {"hours", "GMT+5", true},
        {"hours and minutes", "GMT-0330", true},
        {"lower case prefix", "gmt+5:30", true},
        {"seconds", "GMT+05:30:15", true},
        {"the largest offset", "GMT+23:59", true},
        {"empty", "", false},
        {"no such zone", "Mars/Olympus", false},
        {"wrong case", "europe/berlin", false},
        {"upper case", "EUROPE/BERLIN", false},
        {"trailing space", "Europe/Berlin ", false},
        {"leading space", " Europe/Berlin", false},
        {"inner space", "Europe /Berlin", false},
        {"trailing newline", "Europe/Berlin\n", false},
        {"a path out of the database", "../../etc/passwd", false},
        {"a path into the database", "/usr/share/zoneinfo/Europe/Berlin", false},
        {"an embedded NUL", std::string("UTC\0junk", 8), false},
        {"non-ASCII", "Europe/Z\xC3\xBCrich", false},
        {"ICU's stand-in for no zone", "Etc/Unknown", false},
        {"24 hours", "GMT+24", false},
        {"24 hours and minutes", "GMT-24:00", false},
        {"60 minutes", "GMT+05:60", false},
        {"60 seconds", "GMT+05:30:60", false},
        {"three-digit hours", "GMT+123:45", false},
        {"seven digits", "GMT+1234567", false},
        {"a single minute digit", "GMT+5:7", false},
        {"no sign", "GMT5", false},
        {"nothing after the sign", "GMT+", false},
        {"over-long", std::string(200, 'A'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foundation::isKnownTimeZoneIdentifier(c.identifier), c.known) << c.name;
    }
}

// TZ overrides the system's zone in every form the C library accepts, and the zone named
// gives the same wall-clock time as the C library does, in winter and in summer.
TEST(DeviceTimeZone, FollowsTZInEveryForm) {
    struct Case {
        const char* tz;
        const char* expected;
    };
    // POSIX counts offsets west of Greenwich as positive, and identifiers count them east, so the
    // sign flips: XYZ-3 becomes GMT+03:00. The text GMT+5 is therefore five hours behind when read
    // from TZ, but five hours ahead when used as an identifier.
    const Case cases[] = {
        {"Europe/Berlin", "Europe/Berlin"},
        {":Asia/Tokyo", "Asia/Tokyo"},
        {"/usr/share/zoneinfo/America/New_York", "America/New_York"},
        {":/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
        {"posix/Europe/Paris", "Europe/Paris"},
        {"right/Europe/Paris", "Europe/Paris"},
        {"UTC", "UTC"},
        {"US/Pacific", "US/Pacific"},
        // POSIX rules, read by the C library: the zone of its abbreviation when ICU has one
        // that agrees, else the standard offset.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "CET"},
        {"EST5EDT", "EST5EDT"},
        {"UTC0", "UTC"},
        {"XYZ-3", "GMT+03:00"},
        {"<+0530>-5:30", "GMT+05:30"},
        {"<-03>3", "GMT-03:00"},
        {"GMT+5", "GMT-05:00"},  // west of GMT, as POSIX counts
    };
    for (const Case& c : cases) {
        const ScopedTZ tz(c.tz);
        const std::string zone = foundation::deviceTimeZoneIdentifier();
        EXPECT_EQ(zone, c.expected) << c.tz;
        // Whatever is derived from TZ must be accepted by the identifier check too, so that it can
        // be handed on as a zone.
        EXPECT_TRUE(foundation::isKnownTimeZoneIdentifier(zone)) << c.tz;
        // The C library's "right/" zones count leap seconds into the clock; no clock shows them.
        if (std::string_view(c.tz).starts_with("right/")) continue;
        // German short times use two-digit 24-hour clocks, which makes them comparable with the
        // "%H:%M" of cLibraryTime.
        const ShortTimeFormatter twentyFourHours("de_DE", zone);
        // One moment would not do: a zone with the right winter offset but no summer time agrees
        // in December and is an hour off in June. Berlin reads 15:00 at the first moment and 16:00
        // at the second.
        for (const double moment : {kDecemberAfternoon, kJuneAfternoon}) {
            EXPECT_EQ(twentyFourHours.string(Date{moment}), cLibraryTime(Date{moment}))
                << c.tz << " at " << moment;
        }
    }
}

TEST(DeviceTimeZone, WithoutTZIsTheSystemsZoneAsICUFindsIt) {
    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would leave the loop without a single element type.
    for (const char* tz : {static_cast<const char*>(nullptr), ""}) {
        const ScopedTZ unset(tz);
        const std::string zone = foundation::deviceTimeZoneIdentifier();
        EXPECT_TRUE(foundation::isKnownTimeZoneIdentifier(zone)) << '"' << zone << '"';
        // The system's zone is not known to the test, so the C library's answer is the yardstick
        // instead of a fixed text.
        EXPECT_EQ(ShortTimeFormatter("de_DE", zone).string(Date{kJuneAfternoon}),
                  cLibraryTime(Date{kJuneAfternoon}))
            << zone;
    }
}

TEST(ShortTime, ReadsAsICUWritesItInEachLocale) {
    struct Case {
        const char* name;
        const char* locale;
        const char* timeZone;
        double moment;
        const char* expected;
    };
    // Every December row starts from 14:00 UTC: Kolkata adds 5:30 for 19:30, Cairo adds 2 for 4:00
    // in the afternoon, and Seoul adds 9 for 23:00, written as 11:00 after its marker. New York in
    // June is four hours behind, so 10:00. The space before PM is U+202F, not an ordinary one, and
    // the exact texts rest on ICU's locale data. Unknown zones and locales fall back instead of
    // failing.
    const Case cases[] = {
        {"US English, narrow space before PM", "en_US", "UTC", kDecemberAfternoon, "2:00\u202FPM"},
        {"US English in summer time", "en_US", "America/New_York", kJuneAfternoon, "10:00\u202FAM"},
        {"German, 24 hours", "de_DE", "Europe/Berlin", kDecemberAfternoon, "15:00"},
        {"Egyptian Arabic digits", "ar_EG", "Africa/Cairo", kDecemberAfternoon,
         "\u0664:\u0660\u0660 \u0645"},
        {"Korean, marker first", "ko_KR", "Asia/Seoul", kDecemberAfternoon, "\uC624\uD6C4 11:00"},
        {"Thai, Buddhist calendar by default", "th_TH", "Asia/Bangkok", kDecemberAfternoon,
         "21:00"},
        {"Thai, Buddhist calendar named", "th_TH@calendar=buddhist", "Asia/Bangkok",
         kDecemberAfternoon, "21:00"},
        {"half-hour zone", "en_GB", "Asia/Kolkata", kDecemberAfternoon, "19:30"},
        {"a fixed offset", "de_DE", "GMT+05:30", kDecemberAfternoon, "19:30"},
        {"an unknown zone is GMT", "en_US", "Mars/Olympus", kDecemberAfternoon, "2:00\u202FPM"},
        {"an unknown locale is ICU's root", "xx_YY", "UTC", kDecemberAfternoon, "14:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortTimeFormatter(c.locale, c.timeZone).string(Date{c.moment}), c.expected)
            << c.name;
    }
}

TEST(ShortTime, DatesWithoutATimeGiveNoText) {
    const ShortTimeFormatter formatter("en_US", "UTC");
    // NaN and the infinities name no instant, so they give empty text and not a made-up time.
    EXPECT_EQ(formatter.string(Date{std::numeric_limits<double>::quiet_NaN()}), "");
    EXPECT_EQ(formatter.string(Date{std::numeric_limits<double>::infinity()}), "");
    EXPECT_EQ(formatter.string(Date{-std::numeric_limits<double>::infinity()}), "");
    // Far back but finite, so it must still be formatted; only the presence of text is checked,
    // not its wording.
    EXPECT_FALSE(formatter.string(Date::distantPast()).empty());
}

TEST(ShortTime, OneSharedFormatterPerLocaleAndZone) {
    // Asking twice for the same pair must give the same formatter. The two checks after it change
    // only the zone and then only the locale, which shows that both parts belong to the key.
    EXPECT_EQ(ShortTimeFormatter::shared("de_DE", "Europe/Berlin"),
              ShortTimeFormatter::shared("de_DE", "Europe/Berlin"));
    EXPECT_NE(ShortTimeFormatter::shared("de_DE", "Europe/Berlin"),
              ShortTimeFormatter::shared("de_DE", "UTC"));
    EXPECT_NE(ShortTimeFormatter::shared("de_DE", "UTC"),
              ShortTimeFormatter::shared("en_US", "UTC"));
}

}  // namespace
