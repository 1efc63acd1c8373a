#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"

#include <algorithm>

#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/LayoutEngine.hpp"

namespace ui {

namespace {

// What a widget cannot show is cut off at its edges, so no frame claims room outside it: a
// tap there finds nothing, and a frame wholly outside is left empty on the nearest edge.
void clipFrames(LayoutNode& node, const Rect& bounds) {
    const double left = std::clamp(node.frame.x, bounds.x, bounds.maxX());
    const double top = std::clamp(node.frame.y, bounds.y, bounds.maxY());
    const double right = std::clamp(node.frame.maxX(), left, bounds.maxX());
    const double bottom = std::clamp(node.frame.maxY(), top, bounds.maxY());
    node.frame = {left, top, right - left, bottom - top};
    for (LayoutNode& child : node.children) clipFrames(child, bounds);
    for (LayoutNode& background : node.background) clipFrames(background, bounds);
}

void layOutBackgrounds(LayoutEngine& engine, const View& view, LayoutNode& node,
                       const WidgetCanvas& canvas, const InheritedStyle& parent) {
    const InheritedStyle style = parent.inside(view);
    if (const auto& background = view.modifiers().containerBackground;
        background && background->content) {
        node.background.clear();
        node.background.push_back(engine.layout(*background->content,
                                                {canvas.size().width, canvas.size().height}, style,
                                                std::nullopt));
    }
    const std::size_t count = std::min(view.children().size(), node.children.size());
    for (std::size_t i = 0; i < count; ++i) {
        layOutBackgrounds(engine, view.children()[i], node.children[i], canvas, style);
    }
}

}  // namespace

LayoutNode layoutWidget(const View& root, const WidgetCanvas& canvas, const TextResolver& texts) {
    FontSession fonts = FontLibrary::shared().session(texts.locale());
    // Nothing is offered more room than the widget has: its background is laid out on the
    // whole canvas, its content inside the margins.
    LayoutEngine engine(fonts, texts, canvas.size());
    InheritedStyle base;
    base.textSize = texts.textSize();
    // A one-line family keeps every text to one line unless the text itself says otherwise.
    if (canvas.isSingleLine) base.lineLimit = 1;

    const Rect content = canvas.contentRect();
    LayoutNode node = engine.layout(root, {content.width, content.height}, base, std::nullopt);
    // Content larger than the widget keeps its top-leading part in view, where a widget puts
    // what matters most, and loses the rest past the trailing and bottom edges.
    translate(node, content.x + std::max(0.0, content.width - node.frame.width) / 2 - node.frame.x,
              content.y + std::max(0.0, content.height - node.frame.height) / 2 - node.frame.y);
    layOutBackgrounds(engine, root, node, canvas, base);
    // Stacks are laid out leading to trailing; in a right-to-left layout leading is the right,
    // so every frame takes its mirror place. Doing it here, not when painting, keeps taps,
    // frames and pictures in agreement.
    if (texts.layoutDirection() == LayoutDirection::rightToLeft)
        mirrorHorizontally(node, canvas.size().width);
    clipFrames(node, canvas.bounds());
    return node;
}

}  // namespace ui
