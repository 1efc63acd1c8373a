#include "QuellinWidgets/timeline/QuellinPreviews.hpp"

#include <string>

namespace {

// Fresh: reported half a minute ago. Stale: ten minutes ago, well past the threshold.
constexpr double kFreshAge = 30;
constexpr double kStaleAge = 600;

struct Route {
    const char* name;
    const char* status;
    const char* routeState;
    bool hasRoute;
};

// Every route title the presentation rules tell apart: running while spoofing, running with
// any other status (which becomes the title), paused, finished, ready, and no route at all.
constexpr Route kRoutes[] = {
    {"running · Spoofing", "Spoofing", "running", true},
    {"running · Driving", "Driving", "running", true},
    {"paused", "Spoofing", "paused", true},
    {"finished", "Spoofing", "finished", true},
    {"ready", "Spoofing", "ready", true},
    {"not planned", "Spoofing", "ready", false},
};

QuellinWidgetSnapshot reported(foundation::Date at, const Route& route) {
    return QuellinWidgetSnapshot{
        at,   route.status, route.routeState, route.hasRoute, "2.40 km", "Walk",
        0.35, 900.0,        "system"};
}

}  // namespace

std::vector<widgetkit::PreviewEntry<QuellinEntry>> QuellinPreviews::states() {
    const foundation::Date now = foundation::Date::now();
    std::vector<widgetkit::PreviewEntry<QuellinEntry>> states;
    // A route running while spoofing comes first: it shows every part of every layout, so a
    // preview that shows one state shows this one.
    for (const Route& route : kRoutes) {
        for (const auto& [age, freshness] :
             {std::pair{kFreshAge, "fresh"}, std::pair{kStaleAge, "stale"}}) {
            states.push_back({std::string(route.name) + " · " + freshness,
                              QuellinEntry{now, reported(now.addingTimeInterval(-age), route)}});
        }
    }
    const Route& running = kRoutes[0];
    const foundation::Date freshReport = now.addingTimeInterval(-kFreshAge);

    QuellinWidgetSnapshot noRemainingTime = reported(freshReport, running);
    noRemainingTime.remaining.reset();
    states.push_back({"no remaining time", QuellinEntry{now, noRemainingTime}});

    // The longest texts an app plausibly sends: the status becomes the title while running.
    QuellinWidgetSnapshot longTexts = reported(freshReport, kRoutes[1]);
    longTexts.status = "Driving through the old town towards the harbour";
    longTexts.mode = "Wheelchair-accessible walking";
    longTexts.distance = "12,345.67 km";
    longTexts.remaining = 86400;
    states.push_back({"long texts", QuellinEntry{now, longTexts}});

    QuellinWidgetSnapshot emptyTexts = reported(freshReport, running);
    emptyTexts.mode.clear();
    emptyTexts.distance.clear();
    states.push_back({"empty mode and distance", QuellinEntry{now, emptyTexts}});

    states.push_back({"no update", QuellinEntry{now, QuellinWidgetSnapshot::empty()}});
    return states;
}
