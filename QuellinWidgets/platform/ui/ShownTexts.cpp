/*
 * Walks the tree depth first, a node's text before its children's. A redacted node loses only its
 * own text; its children are still visited and judged by themselves.
 */
#include "QuellinWidgets/platform/ui/ShownTexts.hpp"

namespace ui {

namespace {

void collect(const LayoutNode& node, Redaction redaction, std::vector<std::string>& texts) {
    if (node.drawnText && !node.drawnText->empty() && !node.isRedacted(redaction))
        texts.push_back(*node.drawnText);
    for (const LayoutNode& child : node.children) collect(child, redaction, texts);
}

}  // namespace

std::vector<std::string> shownTexts(const LayoutNode& layout, Redaction redaction) {
    std::vector<std::string> texts;
    collect(layout, redaction, texts);
    return texts;
}

}  // namespace ui
