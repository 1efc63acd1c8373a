#pragma once
// The regions of a laid-out widget that open a URL when tapped, flattened so that the live host
// answers a click from a picture alone by the same rule the extension answers a tap with
// (`contract::urlAt`): regions of nested widget URLs first, then links, each list in tree order
// (an enclosing region before the ones inside it) and each frame cut to the views around it.
// The last region holding a point wins; where none does, the root's widget URL answers. Pure
// functions.

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "contract/Answer.hpp"

namespace ui {

/// The regions of the tree laid out as `layout`, each labelled with the texts it shows as a
/// screen reader reads them (what `redaction` hides left out), in points, widget coordinates.
[[nodiscard]] std::vector<contract::LinkRegion> linkRegions(const LayoutNode& layout,
                                                            Redaction redaction);

/// The URL a tap at `point` (points, widget coordinates) opens, or nothing.
[[nodiscard]] std::optional<std::string> urlAt(const LayoutNode& layout, Point point);

}  // namespace ui
