#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"

#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/LayoutEngine.hpp"

namespace ui {

namespace {

void layOutBackgrounds(LayoutEngine& engine, const View& view, LayoutNode& node, const WidgetCanvas& canvas,
                       const InheritedStyle& parent) {
    const InheritedStyle style = parent.inside(view);
    if (const auto& background = view.modifiers().containerBackground; background && background->content) {
        node.background.clear();
        node.background.push_back(
            engine.layout(*background->content, {canvas.size.width, canvas.size.height}, style, std::nullopt));
    }
    const std::size_t count = std::min(view.children().size(), node.children.size());
    for (std::size_t i = 0; i < count; ++i) {
        layOutBackgrounds(engine, view.children()[i], node.children[i], canvas, style);
    }
}

}  // namespace

LayoutNode layoutWidget(const View& root, const WidgetCanvas& canvas, const TextResolver& texts) {
    FontSession fonts = FontLibrary::shared().session(texts.locale());
    LayoutEngine engine(fonts, texts);
    InheritedStyle base;
    // A one-line family keeps every text to one line unless the text itself says otherwise.
    if (canvas.isSingleLine) base.lineLimit = 1;

    const Rect content = canvas.contentRect();
    LayoutNode node = engine.layout(root, {content.width, content.height}, base, std::nullopt);
    translate(node, content.x + (content.width - node.frame.width) / 2,
              content.y + (content.height - node.frame.height) / 2);
    layOutBackgrounds(engine, root, node, canvas, base);
    return node;
}

}  // namespace ui
