#pragma once
// The outcome of laying out a view tree: one node per view, in the same order as the view's
// children, with its frame in points in widget coordinates (origin at the widget's top-leading
// corner). A text also records what was drawn after cutting, the scale and point size it was
// drawn at and how many of its characters no font could draw.

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/Geometry.hpp"

namespace ui {

struct LayoutNode {
    Rect frame;
    /// For a text or a label's title: the text as drawn, after any cut with "…".
    std::optional<std::string> drawnText;
    /// For a text or a label's title: the fraction of its font size it was drawn at (1 = full).
    std::optional<double> scale;
    /// For a text or a label's title: the size in points it was drawn at (its font's size at
    /// the text size in effect, times `scale`).
    std::optional<double> pointSize;
    /// For a text or a label's title: characters of the drawn text no font has a glyph for.
    int missingGlyphs = 0;
    std::vector<LayoutNode> children;
    /// The laid-out container background, when the view carries one (zero or one node).
    std::vector<LayoutNode> background;
};

}  // namespace ui
