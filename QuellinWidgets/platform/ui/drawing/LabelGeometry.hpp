#pragma once
// Where a label's two parts sit inside its frame: the symbol first, sized by the label's font,
// then a gap of about a third of the font size, then the title; both centred vertically.
// Shared by layout and painting so that both agree; pure functions.

#include "QuellinWidgets/platform/ui/Geometry.hpp"

namespace ui {

struct LabelGeometry {
    double symbolSide = 0;
    double gap = 0;

    /// The geometry of a label whose font is `fontSize` points.
    [[nodiscard]] static LabelGeometry forFontSize(double fontSize);
    /// The width of the title when the label is proposed `width`.
    [[nodiscard]] double titleWidth(double width) const;
    /// The label's size around a title of `title` size.
    [[nodiscard]] Size labelSize(Size title) const;
    /// The symbol's square inside the label's `frame`.
    [[nodiscard]] Rect symbolRect(const Rect& frame) const;
    /// The title's box inside the label's `frame`, for a title of `title` size.
    [[nodiscard]] Rect titleRect(const Rect& frame, Size title) const;
};

}  // namespace ui
