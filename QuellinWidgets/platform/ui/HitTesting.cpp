#include "QuellinWidgets/platform/ui/HitTesting.hpp"

#include <algorithm>

namespace ui {

namespace {

struct Hit {
    const foundation::URL* link = nullptr;
    const foundation::URL* widgetURL = nullptr;
};

// Walks down through the views that hold the point; deeper finds replace shallower ones, so
// the innermost link and the nearest widget URL win.
void visit(const View& view, const LayoutNode& node, Point point, Hit& hit) {
    if (!node.frame.contains(point)) return;
    if (const auto& url = view.modifiers().widgetURL) hit.widgetURL = &*url;
    if (const auto* link = std::get_if<LinkElement>(&view.element())) hit.link = &link->destination;
    const std::size_t count = std::min(view.children().size(), node.children.size());
    for (std::size_t i = 0; i < count; ++i) visit(view.children()[i], node.children[i], point, hit);
}

}  // namespace

std::optional<foundation::URL> urlAt(const View& root, const LayoutNode& layout, Point point) {
    Hit hit;
    // The root's widget URL answers for the whole widget, margins included.
    if (const auto& url = root.modifiers().widgetURL) hit.widgetURL = &*url;
    visit(root, layout, point, hit);
    if (hit.link != nullptr) return *hit.link;
    if (hit.widgetURL != nullptr) return *hit.widgetURL;
    return std::nullopt;
}

}  // namespace ui
