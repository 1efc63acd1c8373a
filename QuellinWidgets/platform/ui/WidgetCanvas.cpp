#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"

#include <algorithm>
#include <cmath>

#include "QuellinWidgets/platform/ui/ContinuousCorners.hpp"

namespace ui {

bool WidgetCanvas::shapeContains(Point point) const {
    const Rect all = bounds();
    if (point.x < all.x || point.y < all.y || point.x > all.maxX() || point.y > all.maxY())
        return false;
    switch (shape) {
        case Shape::rectangle:
            return true;
        case Shape::circle: {
            const double radius = std::min(size.width, size.height) / 2;
            return std::hypot(point.x - size.width / 2, point.y - size.height / 2) <= radius;
        }
        case Shape::roundedRectangle: {
            if (cornerStyle == CornerStyle::continuous)
                return ContinuousCorners{size, cornerRadius}.contains(point);
            const double radius = std::min({cornerRadius, size.width / 2, size.height / 2});
            // Only the four corner squares are cut; elsewhere the rectangle test above holds.
            const double cx = std::clamp(point.x, radius, size.width - radius);
            const double cy = std::clamp(point.y, radius, size.height - radius);
            return std::hypot(point.x - cx, point.y - cy) <= radius;
        }
    }
    return false;
}

bool WidgetCanvas::shapeContains(const Rect& rect) const {
    // Every shape here is convex, so a rectangle is inside when its four corners are.
    return shapeContains(Point{rect.x, rect.y}) && shapeContains(Point{rect.maxX(), rect.y}) &&
           shapeContains(Point{rect.x, rect.maxY()}) &&
           shapeContains(Point{rect.maxX(), rect.maxY()});
}

}  // namespace ui
