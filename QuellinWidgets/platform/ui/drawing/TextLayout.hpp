#pragma once
// One shaped text, measured in points with Pango inside a font session: its font, tracking
// and tabular digits applied at a scale, wrapped at a width or kept on one line, with the
// platform's line height. Owns its PangoLayout; not shared between threads (it belongs to
// the session it was made in).

#include <cairo.h>

#include <optional>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/Font.hpp"
#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/ResolvedStyle.hpp"
#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"

namespace ui {

class TextLayout {
  public:
    /// Shapes `text` at `scale` times its font size. With a `wrapWidth` the text wraps at
    /// that width (in points); without one it stays on one line however long. The lines of a
    /// wrapped text stand at the edge where the text's own direction starts, except in a
    /// `rightToLeftLayout`, where every line stands at the right edge, as leading alignment
    /// mirrors there.
    TextLayout(const FontSession& fonts, std::string_view text, const TextAttributes& attributes,
               double scale, std::optional<double> wrapWidth, bool rightToLeftLayout = false);

    /// Width of the widest line and the height of all lines, in points.
    [[nodiscard]] Size size() const { return size_; }
    [[nodiscard]] int lineCount() const;
    /// How many characters no font had a glyph for: they are drawn as boxes.
    [[nodiscard]] int missingGlyphs() const;
    /// True when some glyphs come from a colour font (emoji), which draws its own colours
    /// whatever the source colour.
    [[nodiscard]] bool hasColorGlyphs() const;
    /// The height of one line at this scale.
    [[nodiscard]] double lineHeight() const { return lineHeight_; }
    /// The box of each line, relative to the text's top-left corner.
    [[nodiscard]] std::vector<Rect> lineRects() const;
    /// Byte offsets in the text where a cut may fall (grapheme boundaries), ascending,
    /// starting with 0 and ending with the text's length.
    [[nodiscard]] std::vector<int> cutPositions() const;
    /// The box every drawn glyph lies in, relative to the text's top-left corner.
    [[nodiscard]] Rect inkBounds() const;
    /// Draws the text with its top-left corner at `origin` in the current source colour.
    void draw(cairo_t* cr, Point origin) const;

  private:
    PangoLayoutHandle layout_;
    Size size_;
    double lineHeight_ = 0;
    double topInset_ = 0;
    /// Where the widest line starts inside Pango's layout box, in points: lines aligned
    /// within the wrap width start past its left edge, and the text's box starts with them.
    double leftInset_ = 0;
};

}  // namespace ui
