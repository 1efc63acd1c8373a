#pragma once
// The regions of a laid-out widget that open a URL when tapped, flattened so that a host can
// answer a tap from a picture alone, as `urlAt` answers it from the tree: regions of nested
// widget URLs first, then links, each list in tree order (an enclosing region before the ones
// inside it) and each frame cut to the views around it. The last region holding a point wins;
// where none does, the root's widget URL answers. A pure function.

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "foundation/URL.hpp"

namespace ui {

struct LinkRegion {
    /// The texts the region shows, as a screen reader reads them.
    std::string label;
    foundation::URL url;
    /// In points, widget coordinates.
    Rect frame;
};

[[nodiscard]] std::vector<LinkRegion> linkRegions(const View& root, const LayoutNode& layout,
                                                  bool redacted);

}  // namespace ui
