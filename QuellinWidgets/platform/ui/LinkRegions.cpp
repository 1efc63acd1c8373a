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
    return {x, y, std::max(0.0, maxX - x), std::max(0.0, maxY - y)};
}

/// The texts a region shows, as a screen reader reads them.
std::string labelOf(const std::vector<std::string>& texts) {
    return foundation::joined(texts, ", ");
}

contract::Frame frameOf(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

struct Collected {
    std::vector<contract::LinkRegion> widgetURLs;
    std::vector<contract::LinkRegion> links;
};

void collect(const View& view, const LayoutNode& node, const Rect& visible, bool isRoot,
             bool redacted, Collected& found) {
    const Rect frame = clipped(node.frame, visible);
    if (const auto& url = view.modifiers().widgetURL; url && !isRoot) {
        found.widgetURLs.push_back(
            {labelOf(shownTexts(view, node, redacted)), url->absoluteString(), frameOf(frame)});
    }
    if (const auto* link = std::get_if<LinkElement>(&view.element())) {
        found.links.push_back({labelOf(shownTexts(view, node, redacted)),
                               link->destination.absoluteString(), frameOf(frame)});
    }
    const std::size_t count = std::min(view.children().size(), node.children.size());
    for (std::size_t i = 0; i < count; ++i) {
        collect(view.children()[i], node.children[i], frame, false, redacted, found);
    }
}

}  // namespace

std::vector<contract::LinkRegion> linkRegions(const View& root, const LayoutNode& layout,
                                              bool redacted) {
    Collected found;
    collect(root, layout, layout.frame, true, redacted, found);
    std::vector<contract::LinkRegion> regions = std::move(found.widgetURLs);
    regions.insert(regions.end(), found.links.begin(), found.links.end());
    return regions;
}

std::optional<std::string> urlAt(const View& root, const LayoutNode& layout, Point point) {
    std::optional<std::string> widgetURL;
    // The root's widget URL answers for the whole widget, margins included.
    if (const auto& url = root.modifiers().widgetURL) widgetURL = url->absoluteString();
    return contract::urlAt(linkRegions(root, layout, false), widgetURL, point.x, point.y);
}

}  // namespace ui
