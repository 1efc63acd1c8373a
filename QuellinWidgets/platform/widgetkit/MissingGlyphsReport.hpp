#pragma once
// Tells people which texts of a render still show boxes because no font has a glyph for some
// of their characters: the host adds each laid-out widget, then writes one line per text to
// standard error, each text once however many families show it. A plain value; one per run.

#include <iosfwd>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"

namespace widgetkit {

class MissingGlyphsReport {
  public:
    /// Notes every text of the laid-out widget whose drawn text lacks glyphs.
    void add(const ui::LayoutNode& layout);
    /// One line per text, in the order first seen; nothing when every glyph was found.
    void write(std::ostream& err) const;

  private:
    struct Text {
        std::string drawnText;
        int missingGlyphs;
    };
    std::vector<Text> texts_;
};

}  // namespace widgetkit
