#pragma once
// Which URL a tap opens: the innermost link whose frame holds the point, else the widget URL
// of the nearest view around the point that sets one (the root's covers the whole widget),
// else none. Pure; works on a tree laid out by `layoutWidget`.

#include <optional>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "foundation/URL.hpp"

namespace ui {

/// The URL a tap at `point` (points, widget coordinates) opens, or nothing.
[[nodiscard]] std::optional<foundation::URL> urlAt(const View& root, const LayoutNode& layout,
                                                   Point point);

}  // namespace ui
