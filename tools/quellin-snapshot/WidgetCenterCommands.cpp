#include "WidgetCenterCommands.hpp"

#include <iostream>
#include <nlohmann/json.hpp>

#include "foundation/ISO8601.hpp"
#include "widgetcenter/WidgetCenter.hpp"

namespace tool {

namespace {

using Json = nlohmann::ordered_json;
using widgetcenter::ReloadOutcome;

int exitCode(CenterExitStatus status) {
    return static_cast<int>(status);
}

Json dateOrNull(const std::optional<foundation::Date>& date) {
    return date ? Json(foundation::iso8601String(*date, foundation::ISO8601Milliseconds::always))
                : Json(nullptr);
}

void printLine(const Json& document) {
    // Replaced, not thrown: a kind from the host is UTF-8, but the tool must print in any case.
    std::cout << document.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace

int reloadTimelines(const std::optional<std::string>& kind) {
    widgetcenter::WidgetCenter& center = widgetcenter::WidgetCenter::shared();
    const widgetcenter::ReloadResult result =
        kind ? center.reloadTimelines(*kind) : center.reloadAllTimelines();
    switch (result.outcome) {
        case ReloadOutcome::requestSent:
        case ReloadOutcome::joined:
        case ReloadOutcome::deferred:
            break;
        case ReloadOutcome::noWidgetHost:
            std::cerr << "quellin-snapshot: " << result.message << '\n';
            return exitCode(CenterExitStatus::noWidgetHost);
        case ReloadOutcome::unknownKind:
            std::cerr << "quellin-snapshot: --kind: " << result.message << '\n';
            return exitCode(CenterExitStatus::badArgument);
        case ReloadOutcome::failed:
            std::cerr << "quellin-snapshot: " << result.message << '\n';
            return exitCode(CenterExitStatus::failure);
    }
    printLine(
        Json{{"outcome", widgetcenter::reloadOutcomeNames.nameOf(result.outcome)},
             {"request", result.request ? Json(*result.request) : Json(nullptr)},
             {"until", dateOrNull(result.until)},
             {"budgetLeft", result.budgetLeft ? Json(*result.budgetLeft) : Json("unlimited")}});
    if (result.outcome != ReloadOutcome::deferred) return exitCode(CenterExitStatus::success);
    std::cerr << "quellin-snapshot: the daily reload budget is spent; the host asks for the "
                 "timeline at "
              << dateOrNull(result.until).get<std::string>() << '\n';
    return exitCode(CenterExitStatus::reloadDeferred);
}

int printCurrentConfigurations() {
    int status = exitCode(CenterExitStatus::failure);
    widgetcenter::WidgetCenter::shared().getCurrentConfigurations(
        [&status](const widgetcenter::CurrentConfigurations& configurations) {
            using Status = widgetcenter::CurrentConfigurations::Status;
            if (configurations.status != Status::answered) {
                std::cerr << "quellin-snapshot: " << configurations.message << '\n';
                status = exitCode(configurations.status == Status::noWidgetHost
                                      ? CenterExitStatus::noWidgetHost
                                      : CenterExitStatus::failure);
                return;
            }
            Json widgets = Json::array();
            for (const widgetcenter::WidgetInfo& widget : configurations.widgets) {
                widgets.push_back(
                    Json{{"kind", widget.kind},
                         {"family", contract::widgetFamilyNames.nameOf(widget.family)},
                         {"scheme", contract::colorSchemeNames.nameOf(widget.scheme)},
                         {"textSize", contract::dynamicTypeSizeNames.nameOf(widget.textSize)},
                         {"request", widget.request},
                         {"entry", widget.entry},
                         {"entryDate", dateOrNull(widget.entryDate)}});
            }
            printLine(widgets);
            status = exitCode(CenterExitStatus::success);
        });
    return status;
}

}  // namespace tool
