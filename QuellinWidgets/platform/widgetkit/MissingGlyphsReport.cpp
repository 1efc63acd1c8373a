/*
 * Walks laid-out trees to collect the texts that lack glyphs, then prints one line for each.
 */
#include "QuellinWidgets/platform/widgetkit/MissingGlyphsReport.hpp"

#include <algorithm>
#include <ostream>

#include "foundation/CountedText.hpp"

namespace widgetkit {

// Visits a node before its children and its backgrounds, which fixes the order of the lines. A
// text seen again is skipped, so the count from its first appearance is the one reported.
void MissingGlyphsReport::add(const ui::LayoutNode& layout) {
    if (layout.missingGlyphs > 0 && layout.drawnText) {
        const bool known = std::any_of(texts_.begin(), texts_.end(), [&](const Text& text) {
            return text.drawnText == *layout.drawnText;
        });
        if (!known) texts_.push_back({*layout.drawnText, layout.missingGlyphs});
    }
    for (const ui::LayoutNode& child : layout.children) add(child);
    for (const ui::LayoutNode& background : layout.background) add(background);
}

void MissingGlyphsReport::write(std::ostream& err) const {
    for (const Text& text : texts_) {
        err << "quellin-widgets: no font has a glyph for "
            << foundation::counted(text.missingGlyphs, "character", "characters") << " of \""
            << text.drawnText << "\"; drawn as boxes\n";
    }
}

}  // namespace widgetkit
