// The derived values the widget shows: update, staleness, route title, remaining time and
// progress, for ordinary, boundary and nonsensical inputs.

#include <gtest/gtest.h>

#include <limits>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

QuellinWidgetSnapshot snapshotWith(std::string routeState, std::string status, bool hasRoute) {
    QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
    snapshot.routeState = std::move(routeState);
    snapshot.status = std::move(status);
    snapshot.hasRoute = hasRoute;
    return snapshot;
}

TEST(PresentationRules, EmptySnapshot) {
    const QuellinWidgetSnapshot& empty = QuellinWidgetSnapshot::empty();
    EXPECT_FALSE(empty.hasUpdate());
    EXPECT_TRUE(empty.isStale(foundation::Date::distantPast()));
    EXPECT_TRUE(empty.isStale(foundation::Date{787500000}));
    EXPECT_EQ(empty.routeTitle(), "Plan a route");
    EXPECT_FALSE(empty.remainingText());
    EXPECT_EQ(empty.safeProgress(), 0.0);
}

TEST(PresentationRules, AnyReportOtherThanDistantPastIsAnUpdate) {
    QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
    snapshot.updatedAt = foundation::Date::distantPast().addingTimeInterval(1);
    EXPECT_TRUE(snapshot.hasUpdate());
}

TEST(PresentationRules, StalenessAtTheShownMoment) {
    struct Case {
        const char* name;
        double secondsAfterUpdate;
        bool stale;
    };
    const Case cases[] = {
        {"just reported", 0, false},
        {"119.9 s later", 119.9, false},
        {"exactly 120 s", 120, true},
        {"an hour later", 3600, true},
        {"report from the future", -30, false},
        {"NaN moment", kNaN, false},
    };
    QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
    snapshot.updatedAt = foundation::Date{787500000};
    for (const Case& c : cases) {
        EXPECT_EQ(snapshot.isStale(snapshot.updatedAt.addingTimeInterval(c.secondsAfterUpdate)),
                  c.stale)
            << c.name;
    }
}

TEST(PresentationRules, RouteTitle) {
    struct Case {
        const char* routeState;
        const char* status;
        bool hasRoute;
        const char* title;
    };
    const Case cases[] = {
        {"running", "Spoofing", true, "Route running"},
        {"running", "Driving", true, "Driving"},
        {"running", "Spoofing ", true, "Spoofing "},
        {"running", "spoofing", true, "spoofing"},
        {"running", "", true, ""},
        {"running", "Walking", false, "Walking"},
        {"paused", "Spoofing", false, "Route paused"},
        {"paused", "", true, "Route paused"},
        {"finished", "Driving", false, "Route finished"},
        {"ready", "Spoofing", true, "Route ready"},
        {"ready", "Spoofing", false, "Plan a route"},
        {"RUNNING", "Driving", true, "Route ready"},
        {"running ", "Driving", false, "Plan a route"},
        {"Paused", "", true, "Route ready"},
        {"", "", false, "Plan a route"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snapshotWith(c.routeState, c.status, c.hasRoute).routeTitle(), c.title)
            << c.routeState << " / " << c.status << " / " << c.hasRoute;
    }
}

TEST(PresentationRules, RemainingText) {
    struct Case {
        const char* name;
        std::optional<double> remaining;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"900 s", 900.0, "15:00 left"},
        {"zero", 0.0, "0:00 left"},
        {"negative zero", -0.0, "0:00 left"},
        {"a fraction rounds up", 0.2, "0:01 left"},
        {"59.01 s", 59.01, "1:00 left"},
        {"61 s", 61.0, "1:01 left"},
        {"3725.5 s", 3725.5, "62:06 left"},
        {"a day", 86400.0, "1440:00 left"},
        {"more than a day", 100000.0, "1440:00 left"},
        {"huge", 1e300, "1440:00 left"},
        {"largest double", std::numeric_limits<double>::max(), "1440:00 left"},
        {"negative", -1.0, std::nullopt},
        {"tiny negative", -1e-300, std::nullopt},
        {"NaN", kNaN, std::nullopt},
        {"infinity", kInfinity, std::nullopt},
        {"negative infinity", -kInfinity, std::nullopt},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
        snapshot.remaining = c.remaining;
        EXPECT_EQ(snapshot.remainingText(), c.text) << c.name;
    }
}

TEST(PresentationRules, SafeProgress) {
    struct Case {
        double progress;
        double safe;
    };
    const Case cases[] = {{0.35, 0.35}, {0, 0},         {1, 1},          {-0.5, 0},       {1.7, 1},
                          {kNaN, 0},    {kInfinity, 0}, {-kInfinity, 0}, {1e-300, 1e-300}};
    for (const Case& c : cases) {
        QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
        snapshot.progress = c.progress;
        EXPECT_EQ(snapshot.safeProgress(), c.safe) << c.progress;
    }
}

}  // namespace
