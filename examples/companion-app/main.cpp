// A companion app of the Quellin widget, as small as a real one can be. It tells the widget
// about its route by writing the snapshot the widget reads, asks the widget host for a new
// timeline through the widget center when something besides the snapshot changed, and it is
// the desktop's handler of the quellin: links the widget opens, turning each into the place in
// the app it names.
//
//   quellin-companion-sample write [ready|running|paused|finished]
//   quellin-companion-sample reload
//   quellin-companion-sample open <url>

#include <QuellinWidgets/QuellinWidgetSnapshot.hpp>
#include <foundation/DiagnosticRecorder.hpp>
#include <foundation/ISO8601.hpp>
#include <iostream>
#include <string>
#include <string_view>
#include <widgetcenter/WidgetCenter.hpp>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

/// The route the app would show, in the state given: a walk of 2.4 km, a third done.
QuellinWidgetSnapshot currentRoute(std::string routeState) {
    const bool started = routeState != "ready";
    return QuellinWidgetSnapshot{foundation::Date::now(),
                                 started ? "Walking" : "Route planned",
                                 std::move(routeState),
                                 /*hasRoute=*/true,
                                 "2.40 km",
                                 "Walk",
                                 /*progress=*/started ? 0.35 : 0,
                                 /*remaining=*/started ? std::optional<double>(900) : std::nullopt,
                                 "system"};
}

int write(std::string routeState) {
    // The recorder hears why the store could not write, for this call on this thread only.
    const foundation::DiagnosticRecorder why;
    if (!QuellinWidgetStore::write(currentRoute(std::move(routeState)))) {
        std::cerr << "quellin-companion-sample: the widget's snapshot was not written: "
                  << (why.problem() ? why.problem()->message : "no reason was given") << '\n';
        return kFailure;
    }
    std::cout << "Wrote the widget's snapshot to "
              << QuellinWidgetStore::snapshotURL()->fileSystemPath() << '\n';
    return 0;
}

int reload() {
    // Writing the snapshot is enough for the widget to follow it; a reload is for the rest,
    // and it counts against the widget host's daily budget as a write does.
    const widgetcenter::ReloadResult result =
        widgetcenter::WidgetCenter::shared().reloadTimelines("QuellinRouteWidget");
    using widgetcenter::ReloadOutcome;
    switch (result.outcome) {
        case ReloadOutcome::requestSent:
            std::cout << "The widget host asks for a new timeline now (request "
                      << result.request.value_or(0) << ")\n";
            return 0;
        case ReloadOutcome::joined:
            std::cout << "The widget host's request " << result.request.value_or(0)
                      << ", running now, brings the new timeline\n";
            return 0;
        case ReloadOutcome::deferred:
            std::cout << "The widget host's daily budget is spent; it asks for a new timeline at "
                      << foundation::iso8601String(result.until.value_or(foundation::Date{}))
                      << '\n';
            return 0;
        case ReloadOutcome::noWidgetHost:
            // As on the phone: with no widget on show there is nothing to reload.
            std::cout << "No widget host runs, so no widget shows the route\n";
            return 0;
        case ReloadOutcome::unknownKind:
        case ReloadOutcome::failed:
            break;
    }
    std::cerr << "quellin-companion-sample: the reload was not asked for: " << result.message
              << '\n';
    return kFailure;
}

int open(std::string_view link) {
    const std::optional<foundation::URL> url = foundation::URL::fromString(link);
    const std::optional<QuellinWidgetDestination> destination =
        url ? QuellinWidgetDestination::fromURL(*url) : std::nullopt;
    if (!destination) {
        std::cerr << "quellin-companion-sample: " << link
                  << " is not a link to a place in the app\n";
        return kUsage;
    }
    switch (destination->value()) {
        case QuellinWidgetDestination::map:
            std::cout << "Opening the map (" << destination->rawValue() << ")\n";
            break;
        case QuellinWidgetDestination::routes:
            std::cout << "Opening the route list (" << destination->rawValue() << ")\n";
            break;
    }
    return 0;
}

int usage() {
    std::cerr << "usage: quellin-companion-sample write [ready|running|paused|finished]\n"
                 "       quellin-companion-sample reload\n"
                 "       quellin-companion-sample open <url>\n";
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc <= 3) {
        const std::string state = argc == 3 ? argv[2] : "running";
        if (state != "ready" && state != "running" && state != "paused" && state != "finished")
            return usage();
        return write(state);
    }
    if (command == "reload" && argc == 2) return reload();
    if (command == "open" && argc == 3) return open(argv[2]);
    return usage();
}
