#pragma once
// The texts a laid-out widget shows, in reading order: the order of the tree, which is top to
// bottom in a vertical stack and leading to trailing in a horizontal one. Each is the text as
// drawn, after any cut with "…". A redacted picture hides its privacy-sensitive texts behind
// placeholders, so they are left out; the container background is scenery and is not read.
// A pure function.

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"

namespace ui {

/// The shown texts of `root` laid out as `layout` (a tree parallel to the view's).
[[nodiscard]] std::vector<std::string> shownTexts(const View& root, const LayoutNode& layout,
                                                  bool redacted);

}  // namespace ui
