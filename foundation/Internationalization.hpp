#pragma once
// The device's locale and time zone, whether an identifier names a locale or zone ICU knows,
// and a locale's short time of day ("2:00 PM", "14:00") in a zone, all as ICU has them: the
// times are written by ICU's own date formatter, so they read exactly as the platform's do.
// Every function may be called from any thread; formatters are made once per locale and zone
// for the whole process and shared. ICU itself is in the locale library (`LocaleServices`),
// loaded on the first call; when it cannot be loaded, every call throws `std::runtime_error`
// with the reason.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"

namespace foundation {

/// The device's locale as ICU finds it (from LANG, LC_ALL, ...), e.g. "de_DE".
[[nodiscard]] std::string deviceLocaleIdentifier();

/// Whether ICU has data of this locale's own ("en_US", "de", "sr_Latn_RS"); false for a text
/// that only ICU's root locale would stand in for ("xx_YY", "").
[[nodiscard]] bool isKnownLocaleIdentifier(std::string_view identifier);

/// The script a locale is written in: the one it names ("zh_Hant_HK"), else the most likely
/// one by ICU's data ("zh_CN" and "zh" give "Hans", "zh_TW" gives "Hant", "sr" gives "Cyrl",
/// "de" gives "Latn"); empty when ICU cannot tell. Bundles name some localizations by language
/// and script ("zh-Hans.lproj").
[[nodiscard]] std::string likelyScriptOf(std::string_view identifier);

/// The device's time zone. A `TZ` variable overrides the system's zone, as it does for the C
/// library: a zone name, also given as a path into the zone database (":Asia/Tokyo",
/// "/usr/share/zoneinfo/Asia/Tokyo", "posix/Asia/Tokyo"), or a POSIX rule ("CET-1CEST,...",
/// "<+0530>-5:30"), read as the zone of its abbreviation or else its standard offset
/// ("GMT+05:30"). Without `TZ`, the zone ICU detects from the system.
[[nodiscard]] std::string deviceTimeZoneIdentifier();

/// Whether this is a zone of ICU's database, spelled as the database spells it
/// ("Europe/Berlin", "UTC"), or a fixed offset as ICU reads one ("GMT+5", "GMT-03:30").
[[nodiscard]] bool isKnownTimeZoneIdentifier(std::string_view identifier);

/// ICU's short time style for one locale in one time zone.
class ShortTimeFormatter {
  public:
    /// The process's formatter for `locale` in `timeZone`, made on first use. An unknown zone
    /// is GMT and an unknown locale reads as ICU's fallback for it, as in ICU.
    [[nodiscard]] static std::shared_ptr<const ShortTimeFormatter> shared(
        std::string_view locale, std::string_view timeZone);

    ShortTimeFormatter(std::string_view locale, std::string_view timeZone);
    ~ShortTimeFormatter();
    ShortTimeFormatter(const ShortTimeFormatter&) = delete;
    ShortTimeFormatter& operator=(const ShortTimeFormatter&) = delete;

    /// The time of day at `date`, in UTF-8; empty for a date that is not finite or when ICU
    /// cannot write it.
    [[nodiscard]] std::string string(Date from) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace foundation
