/*
 * Builds nodes in two steps: `resolvedNode` fills in one view's style, shown text and label from
 * its parent's style, then `resolveInside` walks down, handing each finished node's style to its
 * background and children. A node must therefore be resolved before anything inside it.
 */
#include "QuellinWidgets/platform/ui/ResolvedTree.hpp"

namespace ui {

namespace {

void resolveInside(LayoutNode& node, const TextResolver& texts) {
    if (const auto& background = node.view.modifiers().containerBackground;
        background && background->content) {
        node.background.push_back(
            resolvedNode(*background->content, node.style.forBackground(), texts));
        resolveInside(node.background.back(), texts);
    }
    // Each child is stored first and then filled in place through `back()`. The recursion adds
    // only to the child's own vectors, so that reference stays valid until the subtree is done.
    for (const View& child : node.view.children()) {
        node.children.push_back(resolvedNode(child, node.style, texts));
        resolveInside(node.children.back(), texts);
    }
}

}  // namespace

LayoutNode resolvedNode(const View& view, const ResolvedStyle& parent, const TextResolver& texts) {
    LayoutNode node;
    node.view = view;
    node.style = parent.inside(view);
    if (const auto* text = std::get_if<TextElement>(&view.element())) {
        node.shownText = texts.resolve(text->content);
    } else if (const auto* label = std::get_if<LabelElement>(&view.element())) {
        node.shownText = texts.resolve(label->title);
    }
    if (const auto& label = view.modifiers().accessibilityLabel)
        node.accessibilityLabel = texts.resolve(*label);
    return node;
}

ResolvedStyle rootStyle(const TextResolver& texts, bool isSingleLine) {
    ResolvedStyle style;
    style.textSize = texts.textSize();
    if (isSingleLine) style.lineLimit = 1;
    return style;
}

LayoutNode resolvedTree(const View& root, const TextResolver& texts) {
    LayoutNode node = resolvedNode(root, rootStyle(texts, false), texts);
    resolveInside(node, texts);
    return node;
}

}  // namespace ui
