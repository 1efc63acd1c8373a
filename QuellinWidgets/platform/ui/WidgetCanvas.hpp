#pragma once
// The surface one widget is drawn on: its size in points, its outline (a rounded rectangle,
// a circle or a plain rectangle), the margins between the outline and the content, and
// whether the family shows a single line of text. A plain value; hosts get one per family
// from `widgetkit::canvasFor`.

#include "QuellinWidgets/platform/ui/Geometry.hpp"

namespace ui {

struct WidgetCanvas {
    enum class Shape { roundedRectangle, circle, rectangle };

    Size size;
    Shape shape = Shape::rectangle;
    /// The corner radius of a rounded rectangle, in points; ignored by the other shapes.
    double cornerRadius = 0;
    /// The same margin on every edge between the widget's outline and its content.
    double contentMargin = 0;
    /// True for a family that shows one line: every text keeps to one line unless it says otherwise.
    bool isSingleLine = false;

    /// The whole widget, in widget coordinates.
    [[nodiscard]] Rect bounds() const { return {0, 0, size.width, size.height}; }
    /// Where the root view is laid out: the bounds less the margins.
    [[nodiscard]] Rect contentRect() const { return bounds().insetBy(contentMargin, contentMargin); }
    /// True when `point` (widget coordinates) lies inside the widget's outline.
    [[nodiscard]] bool shapeContains(Point point) const;
    /// True when all of `rect` lies inside the widget's outline.
    [[nodiscard]] bool shapeContains(const Rect& rect) const;

    friend bool operator==(const WidgetCanvas&, const WidgetCanvas&) = default;
};

}  // namespace ui
