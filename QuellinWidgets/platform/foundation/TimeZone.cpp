#include "QuellinWidgets/platform/foundation/TimeZone.hpp"

#include <unicode/ures.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Offsets are worked out here, from ICU's zone data, rather than with ICU's TimeZone class:
// that class lives in ICU's date and calendar library, and mapping that library into a widget
// render costs about a megabyte and a half of resident memory for what is a table lookup and
// one yearly rule. The arithmetic below follows ICU's own zone classes step for step, so the
// offsets are the ones ICU's formatters use; a unit test compares the two for every zone.

namespace foundation {

namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// ---- Proleptic Gregorian calendar --------------------------------------------------------

[[nodiscard]] bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

[[nodiscard]] int monthLength(std::int64_t year, int month) {  // month 0..11
    static constexpr std::array<int, 12> kLengths = {31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};
    return month == 1 && isLeapYear(year) ? 29 : kLengths[static_cast<std::size_t>(month)];
}

[[nodiscard]] int previousMonthLength(std::int64_t year, int month) {
    return month > 0 ? monthLength(year, month - 1) : 31;
}

/// Days from 1970-01-01 to the first day of `year`.
[[nodiscard]] std::int64_t daysToYearStart(std::int64_t year) {
    // Counted from 1 March of year 0, so that leap days fall at the end of each counted year.
    const std::int64_t y = year - 1;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + 306;
    return era * 146'097 + dayOfEra - 719'468;
}

struct CivilDay {
    std::int64_t year;
    int month;      // 0..11
    int day;        // 1..31
    int dayOfWeek;  // 1 = Sunday .. 7 = Saturday
};

[[nodiscard]] CivilDay civilDay(std::int64_t daysSince1970) {
    const std::int64_t z = daysSince1970 + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 2 : shiftedMonth - 10);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 1 ? 1 : 0);
    // 1970-01-01 was a Thursday.
    const int dayOfWeek = static_cast<int>(((daysSince1970 + 4) % 7 + 7) % 7) + 1;
    return {year, month, day, dayOfWeek};
}

// ---- The yearly daylight saving rule that holds after a zone's last listed transition ----

enum class TimeMode { wall = 0, standard = 1, utc = 2 };
enum class DayMode { dayOfMonth, dayOfWeekInMonth, dayOfWeekOnOrAfter, dayOfWeekOnOrBefore };

/// The day and time of one switch: a month, a day rule and a time of day in some time base.
struct SwitchRule {
    int month = 0;
    int day = 0;
    int dayOfWeek = 0;
    DayMode mode = DayMode::dayOfMonth;
    std::int64_t milliseconds = 0;
    TimeMode timeMode = TimeMode::wall;
};

/// Reads the database's packed form of a switch: day and day of week together choose the
/// mode, with signs telling "n-th weekday", "weekday on or after" and "on or before" apart.
[[nodiscard]] std::optional<SwitchRule> decodeSwitch(int month, int day, int dayOfWeek,
                                                     std::int64_t seconds, int timeMode) {
    static constexpr std::array<int, 12> kMaximumDays = {31, 29, 31, 30, 31, 30,
                                                         31, 31, 30, 31, 30, 31};
    SwitchRule rule;
    rule.month = month;
    rule.milliseconds = seconds * kMillisecondsPerSecond;
    if (month < 0 || month > 11 || rule.milliseconds < 0 ||
        rule.milliseconds > kMillisecondsPerDay || timeMode < 0 || timeMode > 2) {
        return std::nullopt;
    }
    rule.timeMode = static_cast<TimeMode>(timeMode);
    if (dayOfWeek == 0) {
        rule.mode = DayMode::dayOfMonth;
    } else if (dayOfWeek > 0) {
        rule.mode = DayMode::dayOfWeekInMonth;
    } else {
        dayOfWeek = -dayOfWeek;
        if (day > 0) {
            rule.mode = DayMode::dayOfWeekOnOrAfter;
        } else {
            day = -day;
            rule.mode = DayMode::dayOfWeekOnOrBefore;
        }
    }
    if (dayOfWeek > 7) return std::nullopt;
    if (rule.mode == DayMode::dayOfWeekInMonth
            ? (day < -5 || day > 5)
            : (day < 1 || day > kMaximumDays[static_cast<std::size_t>(month)])) {
        return std::nullopt;
    }
    rule.day = day;
    rule.dayOfWeek = dayOfWeek;
    return rule;
}

/// Where a local day and time lies against a switch of the same year: -1 before, 0 at, 1 after.
/// `shift` moves the given time into the switch's own time base first.
[[nodiscard]] int compareToSwitch(int month, int monthLength, int previousMonthLength, int day,
                                  int dayOfWeek, std::int64_t milliseconds, std::int64_t shift,
                                  const SwitchRule& rule) {
    milliseconds += shift;
    while (milliseconds >= kMillisecondsPerDay) {
        milliseconds -= kMillisecondsPerDay;
        ++day;
        dayOfWeek = 1 + dayOfWeek % 7;
        if (day > monthLength) {
            day = 1;
            ++month;  // December may run into a 13th month; the year is not compared
        }
    }
    while (milliseconds < 0) {
        milliseconds += kMillisecondsPerDay;
        --day;
        dayOfWeek = 1 + (dayOfWeek + 5) % 7;
        if (day < 1) {
            day = previousMonthLength;
            --month;
        }
    }
    if (month != rule.month) return month < rule.month ? -1 : 1;

    // A rule for the 29th of February means the last day of February in other years.
    const int ruleDay = std::min(rule.day, monthLength);
    int switchDay = 0;
    switch (rule.mode) {
        case DayMode::dayOfMonth:
            switchDay = ruleDay;
            break;
        case DayMode::dayOfWeekInMonth:
            // The weekday of the 1st follows from the given day and its weekday.
            switchDay =
                ruleDay > 0
                    ? 1 + (ruleDay - 1) * 7 + (7 + rule.dayOfWeek - (dayOfWeek - day + 1)) % 7
                    : monthLength + (ruleDay + 1) * 7 -
                          (7 + (dayOfWeek + monthLength - day) - rule.dayOfWeek) % 7;
            break;
        case DayMode::dayOfWeekOnOrAfter:
            switchDay = ruleDay + (49 + rule.dayOfWeek - ruleDay - dayOfWeek + day) % 7;
            break;
        case DayMode::dayOfWeekOnOrBefore:
            switchDay = ruleDay - (49 - rule.dayOfWeek + ruleDay + dayOfWeek - day) % 7;
            break;
    }
    if (day != switchDay) return day < switchDay ? -1 : 1;
    if (milliseconds != rule.milliseconds) return milliseconds < rule.milliseconds ? -1 : 1;
    return 0;
}

struct YearlyRule {
    std::int64_t rawMilliseconds = 0;
    SwitchRule start, end;
    std::int64_t savingsMilliseconds = 0;
    bool observesDaylightSaving = false;

    [[nodiscard]] std::int64_t offsetAt(double millisecondsSince1970) const {
        if (!observesDaylightSaving) return rawMilliseconds;
        // The switches are written in local standard time (or wall or UTC time, shifted to it).
        const double local = millisecondsSince1970 + static_cast<double>(rawMilliseconds);
        const double days = std::floor(local / static_cast<double>(kMillisecondsPerDay));
        const auto milliseconds =
            static_cast<std::int64_t>(local - days * static_cast<double>(kMillisecondsPerDay));
        const CivilDay civil = civilDay(static_cast<std::int64_t>(days));
        const int length = monthLength(civil.year, civil.month);
        const int previousLength = previousMonthLength(civil.year, civil.month);

        // The southern hemisphere's summer spans the turn of the year.
        const bool southern = start.month > end.month;
        const int startCompare = compareToSwitch(
            civil.month, length, previousLength, civil.day, civil.dayOfWeek, milliseconds,
            start.timeMode == TimeMode::utc ? -rawMilliseconds : 0, start);
        int endCompare = 0;
        if (southern != (startCompare >= 0)) {
            const std::int64_t shift = end.timeMode == TimeMode::wall  ? savingsMilliseconds
                                       : end.timeMode == TimeMode::utc ? -rawMilliseconds
                                                                       : 0;
            endCompare = compareToSwitch(civil.month, length, previousLength, civil.day,
                                         civil.dayOfWeek, milliseconds, shift, end);
        }
        const bool daylight = southern ? (startCompare >= 0 || endCompare < 0)
                                       : (startCompare >= 0 && endCompare < 0);
        return rawMilliseconds + (daylight ? savingsMilliseconds : 0);
    }
};

}  // namespace

// ---- A zone's rules ---------------------------------------------------------------------

struct TimeZone::Rules {
    std::string identifier;
    std::vector<std::int64_t> transitions;  // seconds since 1970, ascending
    std::vector<std::uint8_t> transitionTypes;
    std::vector<std::pair<std::int32_t, std::int32_t>> types;  // raw and daylight offsets, seconds
    std::optional<YearlyRule> finalRule;
    double finalRuleStart = 0;  // milliseconds since 1970

    [[nodiscard]] std::int64_t typeOffset(std::size_t type) const {
        return (static_cast<std::int64_t>(types[type].first) + types[type].second) *
               kMillisecondsPerSecond;
    }

    [[nodiscard]] std::int64_t offsetAt(double millisecondsSince1970) const {
        if (finalRule && millisecondsSince1970 >= finalRuleStart) {
            return finalRule->offsetAt(millisecondsSince1970);
        }
        const double second =
            std::floor(millisecondsSince1970 / static_cast<double>(kMillisecondsPerSecond));
        // The first transition at or before the moment; before them all, the zone's first type.
        const auto after = std::upper_bound(
            transitions.begin(), transitions.end(), second,
            [](double value, std::int64_t t) { return value < static_cast<double>(t); });
        if (after == transitions.begin()) return typeOffset(0);
        return typeOffset(
            transitionTypes[static_cast<std::size_t>(after - transitions.begin() - 1)]);
    }
};

namespace {

using ResourceBundle = icu::LocalUResourceBundlePointer;

[[nodiscard]] std::u16string utf16(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

[[nodiscard]] bool isPrintableASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

/// The integers under `key`; empty when the key is missing, nothing when it holds anything else.
[[nodiscard]] std::optional<std::vector<std::int32_t>> intVector(const UResourceBundle* zone,
                                                                 const char* key) {
    UErrorCode status = U_ZERO_ERROR;
    const ResourceBundle item(ures_getByKey(zone, key, nullptr, &status));
    if (status == U_MISSING_RESOURCE_ERROR) return std::vector<std::int32_t>{};
    int32_t length = 0;
    const int32_t* values = ures_getIntVector(item.getAlias(), &length, &status);
    if (U_FAILURE(status) || length < 0) return std::nullopt;
    return std::vector<std::int32_t>(values, values + length);
}

/// Appends transitions stored as pairs of 32-bit halves.
[[nodiscard]] bool appendWideTransitions(const std::vector<std::int32_t>& halves,
                                         std::vector<std::int64_t>& out) {
    if (halves.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < halves.size(); i += 2) {
        const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(halves[i]));
        const auto low = static_cast<std::uint64_t>(static_cast<std::uint32_t>(halves[i + 1]));
        out.push_back(static_cast<std::int64_t>(high << 32 | low));
    }
    return true;
}

[[nodiscard]] std::optional<YearlyRule> loadYearlyRule(const UResourceBundle* database,
                                                       const UResourceBundle* zone) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const UChar* name = ures_getStringByKey(zone, "finalRule", &length, &status);
    const ResourceBundle raw(ures_getByKey(zone, "finalRaw", nullptr, &status));
    const int32_t rawSeconds = ures_getInt(raw.getAlias(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string ruleName;
    for (int32_t i = 0; i < length; ++i) ruleName.push_back(static_cast<char>(name[i]));
    const ResourceBundle rules(ures_getByKey(database, "Rules", nullptr, &status));
    const ResourceBundle packed(
        ures_getByKey(rules.getAlias(), ruleName.c_str(), nullptr, &status));
    const int32_t* data = ures_getIntVector(packed.getAlias(), &length, &status);
    if (U_FAILURE(status) || length != 11) return std::nullopt;

    YearlyRule rule;
    rule.rawMilliseconds = static_cast<std::int64_t>(rawSeconds) * kMillisecondsPerSecond;
    rule.savingsMilliseconds = static_cast<std::int64_t>(data[10]) * kMillisecondsPerSecond;
    rule.observesDaylightSaving = data[1] != 0 && data[6] != 0;
    if (!rule.observesDaylightSaving) return rule;
    if (rule.savingsMilliseconds == 0) rule.savingsMilliseconds = 3'600'000;
    const auto start = decodeSwitch(data[0], data[1], data[2], data[3], data[4]);
    const auto end = decodeSwitch(data[5], data[6], data[7], data[8], data[9]);
    if (!start || !end) return std::nullopt;
    rule.start = *start;
    rule.end = *end;
    return rule;
}

[[nodiscard]] std::shared_ptr<const TimeZone::Rules> loadZone(std::string_view identifier) {
    UErrorCode status = U_ZERO_ERROR;
    const ResourceBundle database(ures_openDirect(nullptr, "zoneinfo64", &status));
    const ResourceBundle names(ures_getByKey(database.getAlias(), "Names", nullptr, &status));
    const ResourceBundle zones(ures_getByKey(database.getAlias(), "Zones", nullptr, &status));
    if (U_FAILURE(status)) return nullptr;

    // Names are sorted by UTF-16 code units, as ICU searches them.
    const std::u16string wanted = utf16(identifier);
    int32_t low = 0, high = ures_getSize(names.getAlias());
    int32_t found = -1;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        int32_t length = 0;
        const UChar* name = ures_getStringByIndex(names.getAlias(), middle, &length, &status);
        if (U_FAILURE(status)) return nullptr;
        const int order =
            std::u16string_view(name, static_cast<std::size_t>(length)).compare(wanted);
        if (order == 0) {
            found = middle;
            break;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (found < 0) return nullptr;

    ResourceBundle zone(ures_getByIndex(zones.getAlias(), found, nullptr, &status));
    // A link names the index of the zone it stands for.
    if (U_SUCCESS(status) && ures_getType(zone.getAlias()) == URES_INT) {
        const int32_t target = ures_getInt(zone.getAlias(), &status);
        zone.adoptInstead(ures_getByIndex(zones.getAlias(), target, nullptr, &status));
    }
    if (U_FAILURE(status) || ures_getType(zone.getAlias()) != URES_TABLE) return nullptr;

    auto rules = std::make_shared<TimeZone::Rules>();
    rules->identifier = std::string(identifier);
    const auto before32 = intVector(zone.getAlias(), "transPre32");
    const auto within32 = intVector(zone.getAlias(), "trans");
    const auto after32 = intVector(zone.getAlias(), "transPost32");
    const auto types = intVector(zone.getAlias(), "typeOffsets");
    if (!before32 || !within32 || !after32 || !types || types->size() < 2 || types->size() % 2 != 0)
        return nullptr;
    if (!appendWideTransitions(*before32, rules->transitions)) return nullptr;
    rules->transitions.insert(rules->transitions.end(), within32->begin(), within32->end());
    if (!appendWideTransitions(*after32, rules->transitions)) return nullptr;
    for (std::size_t i = 0; i < types->size(); i += 2)
        rules->types.emplace_back((*types)[i], (*types)[i + 1]);

    if (!rules->transitions.empty()) {
        const ResourceBundle typeMap(ures_getByKey(zone.getAlias(), "typeMap", nullptr, &status));
        int32_t length = 0;
        const uint8_t* map = ures_getBinary(typeMap.getAlias(), &length, &status);
        if (U_FAILURE(status) || static_cast<std::size_t>(length) != rules->transitions.size())
            return nullptr;
        rules->transitionTypes.assign(map, map + length);
        for (const std::uint8_t type : rules->transitionTypes) {
            if (type >= rules->types.size()) return nullptr;
        }
    }

    UErrorCode finalStatus = U_ZERO_ERROR;
    const ResourceBundle finalYear(
        ures_getByKey(zone.getAlias(), "finalYear", nullptr, &finalStatus));
    const int32_t year = ures_getInt(finalYear.getAlias(), &finalStatus);
    if (U_SUCCESS(finalStatus)) {
        rules->finalRule = loadYearlyRule(database.getAlias(), zone.getAlias());
        if (!rules->finalRule) return nullptr;
        rules->finalRuleStart = static_cast<double>(daysToYearStart(year) * kMillisecondsPerDay);
    } else if (finalStatus != U_MISSING_RESOURCE_ERROR) {
        return nullptr;
    }
    return rules;
}

// ---- Fixed offsets written as "GMT+h", "GMT+hhmm", "GMT+hh:mm[:ss]" ----------------------

constexpr int kMaximumCustomHour = 23;

[[nodiscard]] std::string customIdentifier(bool negative, std::int64_t hour, std::int64_t minute,
                                           std::int64_t second) {
    if (hour == 0 && minute == 0 && second == 0) return "GMT";
    // At least two digits; a fixed zone made from a C library offset may exceed 99 hours.
    auto twoDigits = [](std::int64_t value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    std::string id =
        std::string("GMT") + (negative ? '-' : '+') + twoDigits(hour) + ':' + twoDigits(minute);
    if (second != 0) id += ':' + twoDigits(second);
    return id;
}

[[nodiscard]] std::shared_ptr<const TimeZone::Rules> fixedZone(std::int64_t offsetSeconds) {
    auto rules = std::make_shared<TimeZone::Rules>();
    const std::int64_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    rules->identifier =
        customIdentifier(offsetSeconds < 0, magnitude / 3600, magnitude / 60 % 60, magnitude % 60);
    rules->types.emplace_back(static_cast<std::int32_t>(offsetSeconds), 0);
    return rules;
}

/// A fixed-offset identifier as ICU reads one (ASCII digits only); nothing for anything else.
[[nodiscard]] std::shared_ptr<const TimeZone::Rules> customZone(std::string_view id) {
    constexpr std::string_view kPrefix = "GMT";
    if (id.size() <= kPrefix.size()) return nullptr;
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        if ((id[i] & ~0x20) != kPrefix[i]) return nullptr;
    }
    std::size_t position = kPrefix.size();
    const char sign = id[position++];
    if (sign != '+' && sign != '-') return nullptr;
    auto digitsFrom = [&](std::size_t from) {
        std::size_t to = from;
        while (to < id.size() && id[to] >= '0' && id[to] <= '9') ++to;
        return to;
    };
    auto number = [&](std::size_t from, std::size_t to) {
        int value = 0;
        for (std::size_t i = from; i < to; ++i) value = value * 10 + (id[i] - '0');
        return value;
    };
    const std::size_t hourEnd = digitsFrom(position);
    const std::size_t hourDigits = hourEnd - position;
    if (hourDigits == 0 || hourDigits > 6) return nullptr;
    int hour = number(position, hourEnd), minute = 0, second = 0;
    if (hourEnd < id.size()) {
        // hh:mm or hh:mm:ss, two digits after each colon.
        if (hourDigits > 2 || id[hourEnd] != ':') return nullptr;
        const std::size_t minuteEnd = digitsFrom(hourEnd + 1);
        if (minuteEnd - (hourEnd + 1) != 2) return nullptr;
        minute = number(hourEnd + 1, minuteEnd);
        if (minuteEnd < id.size()) {
            if (id[minuteEnd] != ':') return nullptr;
            const std::size_t secondEnd = digitsFrom(minuteEnd + 1);
            if (secondEnd != id.size() || secondEnd - (minuteEnd + 1) != 2) return nullptr;
            second = number(minuteEnd + 1, secondEnd);
        }
    } else if (hourDigits >= 5) {  // hhmmss
        second = hour % 100;
        minute = hour / 100 % 100;
        hour /= 10'000;
    } else if (hourDigits >= 3) {  // hhmm
        minute = hour % 100;
        hour /= 100;
    }
    if (hour > kMaximumCustomHour || minute > 59 || second > 59) return nullptr;
    const std::int64_t offset =
        (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * (sign == '-' ? -1 : 1);
    return fixedZone(offset);
}

// ---- The host's zone -----------------------------------------------------------------------

/// "Europe/Berlin" from "/usr/share/zoneinfo/Europe/Berlin", ":Europe/Berlin" or
/// "posix/Europe/Berlin"; the text itself when it is none of those.
[[nodiscard]] std::string_view zoneNameIn(std::string_view text) {
    if (!text.empty() && text.front() == ':') text.remove_prefix(1);
    constexpr std::string_view kFolder = "/zoneinfo/";
    if (const std::size_t at = text.find(kFolder); at != std::string_view::npos) {
        text.remove_prefix(at + kFolder.size());
    }
    for (std::string_view variant : {"posix/", "right/"}) {
        if (text.substr(0, variant.size()) == variant) text.remove_prefix(variant.size());
    }
    return text;
}

[[nodiscard]] std::optional<TimeZone> zoneFromLink(const char* path) {
    std::array<char, 4096> target{};
    const ssize_t length = readlink(path, target.data(), target.size() - 1);
    if (length <= 0) return std::nullopt;
    return TimeZone::named(
        zoneNameIn(std::string_view(target.data(), static_cast<std::size_t>(length))));
}

[[nodiscard]] std::optional<TimeZone> zoneFromFile(const char* path) {
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
    return TimeZone::named(line);
}

/// The zone the C library works in: its standard abbreviation when the database lists a zone
/// of that name ("UTC", "CET", "EST5EDT") that agrees with it now, else its standard offset.
[[nodiscard]] TimeZone zoneOfTheCLibrary() {
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr && tzname[0] != nullptr) {
        const std::optional<TimeZone> zone = TimeZone::named(tzname[0]);
        if (zone &&
            zone->secondsFromGMT(Date::fromUnixTime(static_cast<double>(now))) == local.tm_gmtoff) {
            return *zone;
        }
    }
    return TimeZone::fixed(-static_cast<std::int64_t>(timezone));
}

}  // namespace

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    if (identifier.empty() || identifier.size() > 128 || !isPrintableASCII(identifier))
        return std::nullopt;
    if (auto rules = loadZone(identifier)) return TimeZone(std::move(rules));
    if (auto rules = customZone(identifier)) return TimeZone(std::move(rules));
    return std::nullopt;
}

TimeZone TimeZone::current() {
    // getenv only reads the environment; nothing in the library writes it.
    const char* tz = std::getenv("TZ");
    if (tz != nullptr && tz[0] != '\0') {
        // TZ overrides the system's zone for the C library, and so it does here, even when it
        // holds a POSIX rule rather than a zone's name.
        if (auto zone = named(zoneNameIn(tz))) return *zone;
    } else {
        if (auto zone = zoneFromLink("/etc/localtime")) return *zone;
        if (auto zone = zoneFromFile("/etc/timezone")) return *zone;
    }
    return zoneOfTheCLibrary();
}

TimeZone TimeZone::fixed(std::int64_t secondsFromGMT) {
    return TimeZone(fixedZone(secondsFromGMT));
}

TimeZone TimeZone::unknown() {
    auto rules = std::make_shared<Rules>();
    rules->identifier = "Etc/Unknown";
    rules->types.emplace_back(0, 0);
    return TimeZone(std::move(rules));
}

const std::string& TimeZone::identifier() const {
    return rules_->identifier;
}

std::int64_t TimeZone::millisecondsFromGMT(double millisecondsSince1970) const {
    return rules_->offsetAt(millisecondsSince1970);
}

int TimeZone::secondsFromGMT(Date date) const {
    return static_cast<int>(millisecondsFromGMT(date.timeIntervalSince1970() * 1000.0) /
                            kMillisecondsPerSecond);
}

}  // namespace foundation
