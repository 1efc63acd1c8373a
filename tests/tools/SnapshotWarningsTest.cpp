// The companion tool's warnings against the widget's own rules: the route states and
// appearances the tool takes for known are exactly those the widget draws otherwise than a
// text it gives no meaning to, and a report dated ahead is told as a Unix time only when read
// as one it names a moment of the last year.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"
#include "tools/quellin-snapshot/SnapshotWarnings.hpp"

namespace {

using snapshot_tool::doubtfulValues;

constexpr double kNow = 820000000;  // 2026-12-26

QuellinWidgetSnapshot withRouteState(const char* state) {
    return QuellinWidgetSnapshot{foundation::Date{kNow}, "Spoofing", state, true, "", "Walk", 0.5,
                                 std::nullopt,           "system"};
}

/// The widget as drawn for `appearance` in a device that is light and in one that is dark.
std::pair<std::string, std::string> drawn(const char* appearance) {
    QuellinWidgetSnapshot snapshot = withRouteState("running");
    snapshot.appearance = appearance;
    std::pair<std::string, std::string> trees;
    for (const ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
        ui::EnvironmentValues environment;
        environment.colorScheme = scheme;
        const ui::EnvironmentScope scope(environment);
        const std::string tree =
            ui::viewTreeJSON(QuellinWidgetView(QuellinEntry{snapshot.updatedAt, snapshot}).body(),
                             ui::TextResolver(environment));
        (scheme == ui::ColorScheme::light ? trees.first : trees.second) = tree;
    }
    return trees;
}

TEST(SnapshotWarnings, KnownWordsAreTheOnesTheWidgetGivesAMeaning) {
    // A word no one would mean is drawn as the widget's fallback; each known word but the
    // fallback's own name is drawn otherwise, and no known word is warned about.
    const std::string readyTitle = withRouteState("ready").routeTitle();
    EXPECT_EQ(withRouteState("flying").routeTitle(), readyTitle);
    for (const char* state : snapshot_tool::kRouteStates) {
        if (std::string(state) != "ready") {
            EXPECT_NE(withRouteState(state).routeTitle(), readyTitle) << state;
        }
        EXPECT_TRUE(doubtfulValues(withRouteState(state), foundation::Date{kNow}).empty()) << state;
    }
    // Any other appearance is the light palette, whatever the device's scheme; "light" names it.
    const std::pair<std::string, std::string> fallback = drawn("sepia");
    EXPECT_EQ(fallback.first, fallback.second);
    for (const char* appearance : snapshot_tool::kAppearances) {
        if (std::string(appearance) == "light") {
            EXPECT_EQ(drawn(appearance), fallback) << appearance;
        } else {
            EXPECT_NE(drawn(appearance), fallback) << appearance;
        }
        QuellinWidgetSnapshot snapshot = withRouteState("running");
        snapshot.appearance = appearance;
        EXPECT_TRUE(doubtfulValues(snapshot, foundation::Date{kNow}).empty()) << appearance;
    }
}

TEST(SnapshotWarnings, AReportAheadIsToldAsAUnixTimeOnlyWhenItWouldBeARecentOne) {
    const double toUnix = foundation::kTimeIntervalBetween1970AndReferenceDate;
    struct Case {
        const char* name;
        double updatedAt;
        bool warned;
        bool unixTimeHint;
    };
    const Case cases[] = {
        {"now", kNow, false, false},
        {"a day ahead, to the second", kNow + 86400, false, false},
        {"a day and a second ahead", kNow + 86401, true, false},
        {"a Unix time of now", kNow + toUnix, true, true},
        {"a Unix time of half a year ago", kNow + toUnix - 183 * 86400, true, true},
        {"a Unix time of two years ago", kNow + toUnix - 2 * 366 * 86400, true, false},
        {"a Unix time in milliseconds", (kNow + toUnix) * 1000, true, false},
        {"never reported", foundation::Date::distantPast().timeIntervalSinceReferenceDate, false,
         false},
    };
    for (const Case& c : cases) {
        QuellinWidgetSnapshot snapshot = withRouteState("running");
        snapshot.updatedAt = foundation::Date{c.updatedAt};
        const auto warnings = doubtfulValues(snapshot, foundation::Date{kNow});
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.name;
        if (!c.warned) continue;
        EXPECT_EQ(warnings[0].member, "updatedAt") << c.name;
        EXPECT_EQ(warnings[0].message.find("As a Unix time") != std::string::npos, c.unixTimeHint)
            << c.name << ": " << warnings[0].message;
    }
}

}  // namespace
