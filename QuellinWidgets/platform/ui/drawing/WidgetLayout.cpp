#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"

#include <algorithm>

#include "QuellinWidgets/platform/ui/ResolvedTree.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/LayoutEngine.hpp"

namespace ui {

namespace {

// What a widget cannot show is cut off at its edges, so no frame claims room outside it: a
// tap there finds nothing, and a frame wholly outside is left empty on the nearest edge. What
// the cut took, and what the outline's corners or circle take besides, stays on the node.
void clipFrames(LayoutNode& node, const WidgetCanvas& canvas) {
    const Rect bounds = canvas.bounds();
    const double left = std::clamp(node.frame.x, bounds.x, bounds.maxX());
    const double top = std::clamp(node.frame.y, bounds.y, bounds.maxY());
    const double right = std::clamp(node.frame.maxX(), left, bounds.maxX());
    const double bottom = std::clamp(node.frame.maxY(), top, bounds.maxY());
    const bool hasArea = node.frame.width > 0 && node.frame.height > 0;
    if (hasArea && (right <= left || bottom <= top)) {
        node.outlineClip = OutlineClip::wholly;
    } else if (!canvas.shapeContains(node.frame)) {
        node.outlineClip = OutlineClip::partly;
    }
    node.frame = {left, top, right - left, bottom - top};
    for (LayoutNode& child : node.children) clipFrames(child, canvas);
    for (LayoutNode& background : node.background) clipFrames(background, canvas);
}

void layOutBackgrounds(LayoutEngine& engine, LayoutNode& node, const WidgetCanvas& canvas) {
    if (const auto& background = node.view.modifiers().containerBackground;
        background && background->content) {
        node.background.clear();
        node.background.push_back(engine.layout(*background->content,
                                                {canvas.size().width, canvas.size().height},
                                                node.style.forBackground(), std::nullopt));
    }
    for (LayoutNode& background : node.background) layOutBackgrounds(engine, background, canvas);
    for (LayoutNode& child : node.children) layOutBackgrounds(engine, child, canvas);
}

}  // namespace

LayoutNode layoutWidget(const View& root, const WidgetCanvas& canvas, const TextResolver& texts) {
    // The faces are chosen from the texts the tree shows before any is measured, so that a
    // tree the system's and the bundle's faces draw alone never loads the fallback faces.
    FontLibrary& library = FontLibrary::shared();
    const FaceSet faces = library.facesFor(resolvedTree(root, texts));
    FontSession fonts = library.session(texts.locale(), faces);
    // Nothing is offered more room than the widget has: its background is laid out on the
    // whole canvas, its content inside the margins.
    LayoutEngine engine(fonts, texts, canvas.size());
    const ResolvedStyle base = rootStyle(texts, canvas.isSingleLine);

    const Rect content = canvas.contentRect();
    LayoutNode node = engine.layout(root, {content.width, content.height}, base, std::nullopt);
    // Content larger than the widget keeps its top-leading part in view, where a widget puts
    // what matters most, and loses the rest past the trailing and bottom edges.
    translate(node, content.x + std::max(0.0, content.width - node.frame.width) / 2 - node.frame.x,
              content.y + std::max(0.0, content.height - node.frame.height) / 2 - node.frame.y);
    layOutBackgrounds(engine, node, canvas);
    // Stacks are laid out leading to trailing; in a right-to-left layout leading is the right,
    // so every frame takes its mirror place. Doing it here, not when painting, keeps taps,
    // frames and pictures in agreement.
    if (texts.layoutDirection() == LayoutDirection::rightToLeft)
        mirrorHorizontally(node, canvas.size().width);
    clipFrames(node, canvas);
    return node;
}

}  // namespace ui
