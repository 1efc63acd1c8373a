#pragma once
// The texts a laid-out widget shows, in reading order: the order of the tree, which is top to
// bottom in a vertical stack and leading to trailing in a horizontal one. Each is the text as
// drawn, after any cut with "…". What the picture's redaction hides behind placeholders is left
// out; the container background is scenery and is not read. A pure function.

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"

namespace ui {

/// The shown texts of the tree laid out as `layout`, under `redaction`.
[[nodiscard]] std::vector<std::string> shownTexts(const LayoutNode& layout, Redaction redaction);

}  // namespace ui
