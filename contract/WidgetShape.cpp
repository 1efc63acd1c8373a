#include "contract/WidgetShape.hpp"

#include <algorithm>
#include <cmath>

namespace contract {

bool widgetShapeContains(WidgetFamily family, const DeviceSizes& device, double x, double y) {
    const PointSize size = device.widgetSize(family);
    if (x < 0 || y < 0 || x > size.width || y > size.height) return false;
    switch (family) {
        case WidgetFamily::accessoryCircular: {
            const double radius = std::min(size.width, size.height) / 2;
            return std::hypot(x - size.width / 2, y - size.height / 2) <= radius;
        }
        case WidgetFamily::accessoryRectangular:
        case WidgetFamily::accessoryInline:
            return true;
        case WidgetFamily::systemSmall:
        case WidgetFamily::systemMedium:
        case WidgetFamily::systemLarge:
        case WidgetFamily::systemExtraLarge: {
            // The drawn corners are continuous curves a little inside these arcs; a tap there is
            // a few hundredths of a point from either edge.
            const double radius =
                std::min({device.homeCornerRadius, size.width / 2, size.height / 2});
            const double nearestX = std::clamp(x, radius, size.width - radius);
            const double nearestY = std::clamp(y, radius, size.height - radius);
            return std::hypot(x - nearestX, y - nearestY) <= radius;
        }
    }
    return false;
}

}  // namespace contract
