#pragma once
// The outline of a widget: the circular family is a circle, the home-screen families are
// rectangles with continuous corners of the phone's radius, the other lock-screen families
// plain rectangles. It is the one answer to "where is the widget": the extension clips its
// pictures to it and refuses taps outside it, and the host takes a click for a tap only inside
// it, so a click lands on the widget exactly where the picture shows it. Plain values; pure
// functions, in points in the widget's own coordinates.

#include "contract/ContinuousCorners.hpp"
#include "contract/FamilySizes.hpp"
#include "contract/Point.hpp"
#include "contract/WidgetFamily.hpp"

namespace contract {

struct WidgetShape {
    enum class Kind { roundedRectangle, circle, rectangle };
    /// How a rounded rectangle's corners bend: circular arcs, or continuous corners that ease
    /// into their edges (`ContinuousCorners`).
    enum class CornerStyle { circular, continuous };

    PointSize size;
    Kind kind = Kind::rectangle;
    /// The corner radius of a rounded rectangle, in points; ignored by the other kinds.
    double cornerRadius = 0;
    CornerStyle cornerStyle = CornerStyle::circular;

    /// The radius circular corners are drawn with: the corner radius, no more than half the
    /// shorter side.
    [[nodiscard]] double circularCornerRadius() const;
    /// The continuous corners of a rounded rectangle of this size and radius.
    [[nodiscard]] ContinuousCorners continuousCorners() const { return {size, cornerRadius}; }
    /// True when `point` lies inside the outline or on it.
    [[nodiscard]] bool contains(Point point) const;
    /// True when all of the rectangle from `origin` of `extent` lies inside the outline.
    [[nodiscard]] bool contains(Point origin, PointSize extent) const;

    friend bool operator==(const WidgetShape&, const WidgetShape&) = default;
};

/// The outline of a widget of `family` on `device`.
[[nodiscard]] WidgetShape widgetShape(WidgetFamily family, const DeviceSizes& device);

/// True when (x, y) lies on a widget of `family` on `device`: a point off the shape opens
/// nothing.
[[nodiscard]] bool widgetShapeContains(WidgetFamily family, const DeviceSizes& device, double x,
                                       double y);

}  // namespace contract
