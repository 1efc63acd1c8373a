/*
 * Builds a widget's outline from its family and the device's sizes, and tests points against it.
 * The rectangle test and widgetShapeContains both go through the single-point test, so they agree
 * on where the edge lies.
 */
#include "contract/WidgetShape.hpp"

#include <algorithm>
#include <cmath>

namespace contract {

double WidgetShape::circularCornerRadius() const {
    // A 100 by 40 shape with radius 30 gets 20. The cap also keeps the bounds of the clamps in
    // `contains` in order, since std::clamp needs its low bound no greater than its high one.
    return std::min({cornerRadius, size.width / 2, size.height / 2});
}

bool WidgetShape::contains(Point point) const {
    if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height) return false;
    switch (kind) {
        case Kind::rectangle:
            return true;
        case Kind::circle: {
            const double radius = std::min(size.width, size.height) / 2;
            return std::hypot(point.x - size.width / 2, point.y - size.height / 2) <= radius;
        }
        case Kind::roundedRectangle: {
            if (cornerStyle == CornerStyle::continuous) return continuousCorners().contains(point);
            const double radius = circularCornerRadius();
            // Only the four corner squares are cut; elsewhere the rectangle test above holds.
            const double cx = std::clamp(point.x, radius, size.width - radius);
            const double cy = std::clamp(point.y, radius, size.height - radius);
            // Measures from the nearest point of the rectangle inset by the radius. In a 100 by
            // 100 shape with radius 20, (5, 5) clamps to (20, 20), about 21.2 away, so it is
            // outside; (50, 0) clamps to (50, 20), exactly 20 away, so it is inside.
            return std::hypot(point.x - cx, point.y - cy) <= radius;
        }
    }
    return false;
}

bool WidgetShape::contains(Point origin, PointSize extent) const {
    // Every outline here is convex, so a rectangle is inside when its four corners are.
    const double maxX = origin.x + extent.width, maxY = origin.y + extent.height;
    return contains(origin) && contains(Point{maxX, origin.y}) && contains(Point{origin.x, maxY}) &&
           contains(Point{maxX, maxY});
}

WidgetShape widgetShape(WidgetFamily family, const DeviceSizes& device) {
    WidgetShape shape;
    // Set for every family; the corner fields keep their defaults unless a home-screen case below
    // fills them.
    shape.size = device.widgetSize(family);
    switch (family) {
        case WidgetFamily::accessoryCircular:
            shape.kind = WidgetShape::Kind::circle;
            break;
        case WidgetFamily::accessoryRectangular:
        case WidgetFamily::accessoryInline:
            shape.kind = WidgetShape::Kind::rectangle;
            break;
        case WidgetFamily::systemSmall:
        case WidgetFamily::systemMedium:
        case WidgetFamily::systemLarge:
        case WidgetFamily::systemExtraLarge:
            shape.kind = WidgetShape::Kind::roundedRectangle;
            shape.cornerRadius = device.homeCornerRadius;
            shape.cornerStyle = WidgetShape::CornerStyle::continuous;
            break;
    }
    return shape;
}

bool widgetShapeContains(WidgetFamily family, const DeviceSizes& device, double x, double y) {
    return widgetShape(family, device).contains(Point{x, y});
}

}  // namespace contract
