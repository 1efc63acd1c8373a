#pragma once
// Lays out a widget's view tree on its canvas: the root view inside the canvas's content
// rectangle, centred there when it takes less room, and the root's container background over
// the whole canvas, at the resolver's text size and mirrored for a right-to-left layout. The
// widget never grows with its text: content that still does not fit is cut at the widget's
// edges. Thread-safe (text is measured inside a font session); pure apart from registering
// fonts on first use.

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"

namespace ui {

/// The resolved and laid-out tree of `root` (`LayoutNode` says what each node holds), frames
/// in points in widget coordinates. A container background set on a view is laid out over the
/// whole canvas into that node's `background`.
[[nodiscard]] LayoutNode layoutWidget(const View& root, const WidgetCanvas& canvas,
                                      const TextResolver& texts);

}  // namespace ui
