#pragma once
// The surface one widget is drawn on: its outline (the contract's, which gives its size in
// points and its shape), the margins between the outline and the content, whether the family
// shows a single line of text, and whether its screen puts a tinted backdrop behind it. A
// plain value; hosts get one per family from `widgetkit::canvasFor`.

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "contract/WidgetShape.hpp"

namespace ui {

struct WidgetCanvas {
    using Shape = contract::WidgetShape::Kind;
    using CornerStyle = contract::WidgetShape::CornerStyle;

    /// The widget's size and shape, the one the live host takes clicks by.
    contract::WidgetShape outline;
    /// The same margin on every edge between the widget's outline and its content.
    double contentMargin = 0;
    /// True for a family that shows one line: every text keeps to one line unless it says
    /// otherwise.
    bool isSingleLine = false;
    /// True where the screen draws a dark shape of the outline, in the accent tint's hue, behind
    /// a widget it shows accented (the tinted home screen), so the widget's content stands on it.
    bool hasTintedBackdrop = false;

    /// The widget's size in points.
    [[nodiscard]] Size size() const { return {outline.size.width, outline.size.height}; }
    /// The whole widget, in widget coordinates.
    [[nodiscard]] Rect bounds() const { return {0, 0, outline.size.width, outline.size.height}; }
    /// Where the root view is laid out: the bounds less the margins.
    [[nodiscard]] Rect contentRect() const {
        return bounds().insetBy(contentMargin, contentMargin);
    }
    /// True when `point` (widget coordinates) lies inside the widget's outline.
    [[nodiscard]] bool shapeContains(Point point) const {
        return outline.contains(contract::Point{point.x, point.y});
    }
    /// True when all of `rect` lies inside the widget's outline.
    [[nodiscard]] bool shapeContains(const Rect& rect) const {
        return outline.contains(contract::Point{rect.x, rect.y}, {rect.width, rect.height});
    }

    friend bool operator==(const WidgetCanvas&, const WidgetCanvas&) = default;
};

}  // namespace ui
