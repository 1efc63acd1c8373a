/*
 * Walks the view tree and its layout tree in step, each parent before its children, and gathers
 * the non-empty drawn texts that redaction leaves readable.
 */
#include "QuellinWidgets/platform/ui/ShownTexts.hpp"

namespace ui {

namespace {

void collect(const View& view, const LayoutNode& layout, bool redacted, bool privacySensitive,
             std::vector<std::string>& texts) {
    // A view's own setting replaces the inherited one for its whole subtree, so an explicit false
    // shows texts again inside a sensitive container.
    if (view.modifiers().privacySensitive) privacySensitive = *view.modifiers().privacySensitive;
    if (layout.drawnText && !layout.drawnText->empty() && !(redacted && privacySensitive)) {
        texts.push_back(*layout.drawnText);
    }
    const std::vector<View>& children = view.children();
    for (std::size_t i = 0; i < children.size() && i < layout.children.size(); ++i) {
        collect(children[i], layout.children[i], redacted, privacySensitive, texts);
    }
}

}  // namespace

std::vector<std::string> shownTexts(const View& root, const LayoutNode& layout, bool redacted) {
    std::vector<std::string> texts;
    collect(root, layout, redacted, /*privacySensitive=*/false, texts);
    return texts;
}

}  // namespace ui
