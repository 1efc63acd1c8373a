// `tap`: the URL a tap at a point of the widget opens, found by hit-testing the laid-out entry.

#include <sstream>

#include "QuellinWidgets/platform/ui/LinkRegions.hpp"
#include "QuellinWidgets/platform/widgetkit/LaidOutWidget.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"

namespace widgetkit::detail {

RequestAnswer tap(const ServedRequest& request, const WidgetConfiguration& widget) {
    requireRenderer();
    const WidgetFamily family = request.families.front();  // the command line asks for exactly one
    const LaidOutWidget laidOut(request, entryToDraw(request, widget), family, request.scheme());
    const ui::Point point = request.tapPoint;
    if (!laidOut.canvas.shapeContains(point)) {
        std::ostringstream message;
        message << "--at: (" << point.x << ", " << point.y << ") lies outside the "
                << contract::widgetFamilyNames.nameOf(family) << " widget ("
                << laidOut.canvas.size().width << " x " << laidOut.canvas.size().height << " pt)";
        throw RequestFailure{contract::ExitStatus::badArgument, message.str()};
    }
    const std::optional<std::string> url = ui::urlAt(laidOut.layout, point);
    if (!url)
        throw RequestFailure{contract::ExitStatus::negativeAnswer, "a tap there opens nothing"};
    return {*url + "\n"};
}

}  // namespace widgetkit::detail
