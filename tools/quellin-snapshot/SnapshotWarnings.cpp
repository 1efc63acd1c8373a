#include "SnapshotWarnings.hpp"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "foundation/ISO8601.hpp"

namespace snapshot_tool {
namespace {

constexpr double kOneDay = 86400;
constexpr double kOneYear = 366 * kOneDay;

/// The shortest text that reads back as `value`, as the document writes numbers.
std::string numberText(double value) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

std::string lowercased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

/// "ready, running, paused and finished".
template <std::size_t Count>
std::string listed(const char* const (&words)[Count]) {
    std::string text;
    for (std::size_t i = 0; i < Count; ++i) {
        if (i > 0) text += i + 1 == Count ? " and " : ", ";
        text += words[i];
    }
    return text;
}

/// Nothing when `value` is one of `words` exactly; else why the widget falls back, with the
/// word it was likely meant as when only its case differs.
template <std::size_t Count>
std::optional<std::string> unknownWord(const std::string& value, const char* const (&words)[Count],
                                       const char* member, const char* kind, const char* fallback) {
    for (const char* word : words) {
        if (value == word) return std::nullopt;
    }
    std::string message = member + std::string(" \"") + value + "\" means nothing to the widget, " +
                          fallback + "; the " + kind + " it knows are " + listed(words);
    for (const char* word : words) {
        if (lowercased(value) == word) {
            message += " (compared exactly, case included: \"" + std::string(word) + "\"?)";
            break;
        }
    }
    return message;
}

void checkUpdatedAt(const QuellinWidgetSnapshot& snapshot, foundation::Date now,
                    std::vector<SnapshotWarning>& warnings) {
    const double seconds = snapshot.updatedAt.timeIntervalSinceReferenceDate;
    if (!(snapshot.updatedAt.timeIntervalSince(now) > kOneDay)) return;
    std::string message = "updatedAt " + numberText(seconds) + " is " +
                          foundation::iso8601String(snapshot.updatedAt) +
                          ", more than a day after now (" + foundation::iso8601String(now) +
                          "); the widget shows the report as fresh until then";
    // A Unix time written as it is lands 31 years late; said so when, read as one, the number
    // names a moment of the last year, as an app's report would.
    const foundation::Date asUnixTime = foundation::Date::fromUnixTime(seconds);
    const double unixTimeAhead = asUnixTime.timeIntervalSince(now);
    if (unixTimeAhead <= kOneDay && unixTimeAhead >= -kOneYear) {
        message += ". As a Unix time it would be " + foundation::iso8601String(asUnixTime) +
                   ": the document counts seconds since 2001-01-01T00:00:00Z, so write " +
                   numberText(asUnixTime.timeIntervalSinceReferenceDate) +
                   " (the Unix time - 978307200)";
    }
    warnings.push_back({"updatedAt", message});
}

}  // namespace

std::vector<SnapshotWarning> doubtfulValues(const QuellinWidgetSnapshot& snapshot,
                                            foundation::Date now) {
    std::vector<SnapshotWarning> warnings;
    checkUpdatedAt(snapshot, now, warnings);
    if (auto message = unknownWord(snapshot.routeState, kRouteStates, "routeState", "states",
                                   "which takes it for ready")) {
        warnings.push_back({"routeState", *message});
    }
    if (snapshot.progress < 0 || snapshot.progress > 1) {
        warnings.push_back({"progress", "progress " + numberText(snapshot.progress) +
                                            " is outside 0 to 1; the widget shows it as " +
                                            (snapshot.progress < 0 ? "0" : "1")});
    }
    if (snapshot.remaining && *snapshot.remaining < 0) {
        warnings.push_back({"remaining", "remaining " + numberText(*snapshot.remaining) +
                                             " is negative; the widget shows no time left"});
    }
    if (auto message = unknownWord(snapshot.appearance, kAppearances, "appearance", "appearances",
                                   "which draws the light palette")) {
        warnings.push_back({"appearance", *message});
    }
    return warnings;
}

}  // namespace snapshot_tool
