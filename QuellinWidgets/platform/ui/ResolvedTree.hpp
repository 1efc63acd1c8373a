#pragma once
// Resolving a view into its node, the part of layout that needs no fonts: the style in effect
// at the view, the text it shows (looked up, interpolated or formatted in the resolver's
// environment) and its accessibility label. The layout engine resolves every node it lays out
// with `resolvedNode`; `resolvedTree` resolves a whole tree without laying it out, for a
// document that describes the tree without measuring it. Pure functions of their arguments.

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/ResolvedStyle.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"

namespace ui {

/// The node of `view` inside a view whose style is `parent`, with no frame and no children.
[[nodiscard]] LayoutNode resolvedNode(const View& view, const ResolvedStyle& parent,
                                      const TextResolver& texts);

/// The style at the root of a tree drawn in `texts`' environment: its text size and, for a
/// family that shows one line, a line limit of one, which every text keeps unless it says
/// otherwise.
[[nodiscard]] ResolvedStyle rootStyle(const TextResolver& texts, bool isSingleLine);

/// Every node of `root` resolved (container backgrounds included), none laid out.
[[nodiscard]] LayoutNode resolvedTree(const View& root, const TextResolver& texts);

}  // namespace ui
