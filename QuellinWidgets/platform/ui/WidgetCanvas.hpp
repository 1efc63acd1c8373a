#pragma once
// The surface one widget is drawn on: its size in points, its outline (a rounded rectangle
// with circular or continuous corners, a circle or a plain rectangle), the margins between the
// outline and the content, whether the family shows a single line of text, and whether its
// screen puts a tinted backdrop behind it. A plain value; hosts get one per family from
// `widgetkit::canvasFor`.

#include "QuellinWidgets/platform/ui/Geometry.hpp"

namespace ui {

struct WidgetCanvas {
    enum class Shape { roundedRectangle, circle, rectangle };
    /// How a rounded rectangle's corners bend: circular arcs, or continuous corners that ease
    /// into their edges (`ContinuousCorners`).
    enum class CornerStyle { circular, continuous };

    Size size;
    Shape shape = Shape::rectangle;
    /// The corner radius of a rounded rectangle, in points; ignored by the other shapes.
    double cornerRadius = 0;
    CornerStyle cornerStyle = CornerStyle::circular;
    /// The same margin on every edge between the widget's outline and its content.
    double contentMargin = 0;
    /// True for a family that shows one line: every text keeps to one line unless it says
    /// otherwise.
    bool isSingleLine = false;
    /// True where the screen draws a dark shape of the outline, in the accent tint's hue, behind
    /// a widget it shows accented (the tinted home screen), so the widget's content stands on it.
    bool hasTintedBackdrop = false;

    /// The whole widget, in widget coordinates.
    [[nodiscard]] Rect bounds() const { return {0, 0, size.width, size.height}; }
    /// Where the root view is laid out: the bounds less the margins.
    [[nodiscard]] Rect contentRect() const {
        return bounds().insetBy(contentMargin, contentMargin);
    }
    /// True when `point` (widget coordinates) lies inside the widget's outline.
    [[nodiscard]] bool shapeContains(Point point) const;
    /// True when all of `rect` lies inside the widget's outline.
    [[nodiscard]] bool shapeContains(const Rect& rect) const;

    friend bool operator==(const WidgetCanvas&, const WidgetCanvas&) = default;
};

}  // namespace ui
