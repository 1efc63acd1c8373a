// ICU's date library behind the locale services: the time zones of its database, the device's
// zone, and the short time of day of its locales.

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

#include "foundation/icu/ICUFunctions.hpp"

namespace foundation {

namespace {

// Far longer than any zone's name; a longer text is not worth handing to ICU.
constexpr std::size_t kLongestZoneIdentifier = 128;

[[nodiscard]] bool isPrintableASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

enum class ZoneKind { unknown, database, fixedOffset };

[[nodiscard]] ZoneKind zoneKind(std::string_view identifier) {
    // ICU reads identifiers as NUL-terminated invariant characters: "UTC\0junk" would name UTC,
    // and a byte outside ASCII has no invariant form at all.
    if (identifier.empty() || identifier.size() > kLongestZoneIdentifier ||
        !isPrintableASCII(identifier)) {
        return ZoneKind::unknown;
    }
    icu::UnicodeString canonical;
    UBool inDatabase = false;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(
        icu::UnicodeString(identifier.data(), static_cast<int32_t>(identifier.size()), US_INV),
        canonical, inDatabase, status);
    // ICU answers for its stand-in for "no zone" too, which names no zone a user could mean.
    if (U_FAILURE(status) || canonical == icu::UnicodeString(u"Etc/Unknown")) {
        return ZoneKind::unknown;
    }
    return inDatabase ? ZoneKind::database : ZoneKind::fixedOffset;
}

[[nodiscard]] std::unique_ptr<icu::TimeZone> zoneNamed(std::string_view identifier) {
    if (zoneKind(identifier) == ZoneKind::unknown) {
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::getUnknown().clone());
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(
        icu::UnicodeString(identifier.data(), static_cast<int32_t>(identifier.size()), US_INV)));
}

/// "Europe/Berlin" from ":Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin" or
/// "posix/Europe/Berlin"; the text itself when it is none of those.
[[nodiscard]] std::string_view zoneNameIn(std::string_view tz) {
    if (tz.starts_with(':')) tz.remove_prefix(1);
    constexpr std::string_view kFolder = "/zoneinfo/";
    if (const std::size_t at = tz.find(kFolder); at != std::string_view::npos) {
        tz.remove_prefix(at + kFolder.size());
    }
    for (const std::string_view variant : {"posix/", "right/"}) {
        if (tz.starts_with(variant)) tz.remove_prefix(variant.size());
    }
    return tz;
}

/// A fixed offset as ICU names one: "GMT", "GMT+05:30", "GMT-03:00:15".
[[nodiscard]] std::string fixedOffsetIdentifier(std::int64_t secondsFromGMT) {
    if (secondsFromGMT == 0) return "GMT";
    const std::int64_t magnitude = secondsFromGMT < 0 ? -secondsFromGMT : secondsFromGMT;
    auto twoDigits = [](std::int64_t value) {
        std::string digits = value < 10 ? "0" : "";
        digits += std::to_string(value);
        return digits;
    };
    std::string identifier = std::string("GMT") + (secondsFromGMT < 0 ? '-' : '+') +
                             twoDigits(magnitude / 3600) + ':' + twoDigits(magnitude / 60 % 60);
    if (magnitude % 60 != 0) identifier += ':' + twoDigits(magnitude % 60);
    return identifier;
}

/// The zone the C library works in: the zone named by its standard abbreviation when ICU has
/// one of that name ("CET", "UTC") that agrees with it now, else its standard offset.
[[nodiscard]] std::string zoneOfTheCLibrary() {
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr && tzname[0] != nullptr &&
        zoneKind(tzname[0]) == ZoneKind::database) {
        const std::unique_ptr<icu::TimeZone> zone = zoneNamed(tzname[0]);
        int32_t raw = 0, daylight = 0;
        UErrorCode status = U_ZERO_ERROR;
        zone->getOffset(static_cast<UDate>(now) * 1000.0, false, raw, daylight, status);
        if (U_SUCCESS(status) && static_cast<long>(raw) + daylight == local.tm_gmtoff * 1000L) {
            return tzname[0];
        }
    }
    return fixedOffsetIdentifier(-static_cast<std::int64_t>(timezone));
}

class ICUShortTimeFormat final : public LocaleServices::ShortTimeFormat {
  public:
    ICUShortTimeFormat(std::string_view locale, std::string_view timeZone) {
        const std::string localeName(locale.substr(0, locale.find('\0')));
        format_.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort,
                                                          icu::Locale(localeName.c_str())));
        if (format_ != nullptr) format_->adoptTimeZone(zoneNamed(timeZone).release());
    }

    std::string string(Date from) const override {
        // ICU counts milliseconds since 1970.
        const double milliseconds = from.timeIntervalSince1970() * 1000.0;
        if (!std::isfinite(milliseconds) || format_ == nullptr) return {};
        icu::UnicodeString text;
        {
            const std::lock_guard lock(mutex_);
            format_->format(milliseconds, text);
        }
        std::string out;
        text.toUTF8String(out);
        return out;
    }

  private:
    // ICU gives no promise that one formatter may write for several threads at once, so
    // callers take turns. A lock held for a few microseconds costs far less than a clone per
    // text, which would copy a calendar and the locale's number formats each time.
    mutable std::mutex mutex_;
    std::unique_ptr<icu::DateFormat> format_;  // null when ICU could not make one
};

}  // namespace

namespace icu_backed {

std::string deviceTimeZoneIdentifier() {
    // ICU's host detection keeps the name it found in a buffer of its own, and the C library's
    // tzname is shared too: callers take turns.
    static std::mutex detection;
    const std::lock_guard lock(detection);
    // getenv only reads the environment; nothing in the library writes it.
    const char* tz = std::getenv("TZ");
    if (tz != nullptr && tz[0] != '\0') {
        // TZ overrides the system's zone for the C library, and so it does here. ICU's own
        // detection keeps a path as the zone's name and skips a POSIX rule for the system's
        // zone, so both are read here. A fixed offset such as "GMT+5" counts west of GMT in a
        // POSIX rule and east in ICU, so only a database zone is taken by its name.
        const std::string_view name = zoneNameIn(tz);
        if (zoneKind(name) == ZoneKind::database) return std::string(name);
        return zoneOfTheCLibrary();
    }
    const std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
    if (host != nullptr) {
        icu::UnicodeString id;
        std::string identifier;
        host->getID(id).toUTF8String(identifier);
        if (zoneKind(identifier) == ZoneKind::database) return identifier;
    }
    return zoneOfTheCLibrary();
}

bool isKnownTimeZoneIdentifier(std::string_view identifier) {
    return zoneKind(identifier) != ZoneKind::unknown;
}

std::unique_ptr<LocaleServices::ShortTimeFormat> shortTimeFormat(std::string_view locale,
                                                                 std::string_view timeZone) {
    return std::make_unique<ICUShortTimeFormat>(locale, timeZone);
}

}  // namespace icu_backed

}  // namespace foundation
