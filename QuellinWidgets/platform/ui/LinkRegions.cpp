/*
 * Walks a laid-out tree depth first, carrying down the rectangle still visible and sorting finds
 * into two lists that are joined at the end. The point lookup builds that list afresh for each
 * call and leaves the choice among regions to the contract's function.
 */
#include "QuellinWidgets/platform/ui/LinkRegions.hpp"

#include <algorithm>

#include "QuellinWidgets/platform/ui/ShownTexts.hpp"
#include "foundation/JoinedText.hpp"

namespace ui {

namespace {

/// The part of `inner` that `outer` holds: a tap outside a view never reaches what it holds.
Rect clipped(const Rect& inner, const Rect& outer) {
    const double x = std::max(inner.x, outer.x), y = std::max(inner.y, outer.y);
    const double maxX = std::min(inner.maxX(), outer.maxX()),
                 maxY = std::min(inner.maxY(), outer.maxY());
    // Clamping keeps rectangles that don't meet from giving a negative size: x 0 to 10 cut by 20
    // to 30 gives x = 20, maxX = 10 and width 0.
    return {x, y, std::max(0.0, maxX - x), std::max(0.0, maxY - y)};
}

contract::LinkRegion regionOf(const LayoutNode& node, const foundation::URL& url, const Rect& frame,
                              Redaction redaction) {
    // The texts the region shows, as a screen reader reads them.
    return {foundation::joined(shownTexts(node, redaction), ", "),
            url.absoluteString(),
            {frame.x, frame.y, frame.width, frame.height}};
}

struct Collected {
    std::vector<contract::LinkRegion> widgetURLs;
    std::vector<contract::LinkRegion> links;
};

void collect(const LayoutNode& node, const Rect& visible, bool isRoot, Redaction redaction,
             Collected& found) {
    const Rect frame = clipped(node.frame, visible);
    // The root's URL gets no region; `urlAt` passes it separately as the fallback.
    if (const foundation::URL* url = node.widgetURL(); url != nullptr && !isRoot)
        found.widgetURLs.push_back(regionOf(node, *url, frame, redaction));
    if (const foundation::URL* link = node.link(); link != nullptr)
        found.links.push_back(regionOf(node, *link, frame, redaction));
    // Children receive the cut frame, so clipping accumulates with depth.
    for (const LayoutNode& child : node.children) collect(child, frame, false, redaction, found);
}

}  // namespace

std::vector<contract::LinkRegion> linkRegions(const LayoutNode& layout, Redaction redaction) {
    Collected found;
    collect(layout, layout.frame, true, redaction, found);
    std::vector<contract::LinkRegion> regions = std::move(found.widgetURLs);
    // With links last, a link beats even a widget URL set deeper inside it.
    regions.insert(regions.end(), found.links.begin(), found.links.end());
    return regions;
}

std::optional<std::string> urlAt(const LayoutNode& layout, Point point) {
    std::optional<std::string> widgetURL;
    // The root's widget URL answers for the whole widget, margins included.
    if (const foundation::URL* url = layout.widgetURL()) widgetURL = url->absoluteString();
    // Redaction changes only the labels, not frames or URLs, so `none` serves here.
    return contract::urlAt(linkRegions(layout, Redaction::none), widgetURL, point.x, point.y);
}

}  // namespace ui
