/*
 * Turns a symbol name into a codepoint through a fixed table and draws that codepoint as a
 * one-character Pango layout centred in a frame. A name the table lacks falls back to the
 * placeholder, so drawing has a codepoint for any name. Whether a name should be mirrored is
 * worked out separately from its words: `drawSymbol` does not ask, and flips only when its caller
 * passes `mirrored`.
 */
#include "QuellinWidgets/platform/ui/drawing/SymbolGlyphs.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>

#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"

namespace ui {

namespace {

struct SymbolEntry {
    std::string_view systemName;
    char32_t codepoint;  // from the face's own name list (_variables.scss of the Debian package)
};

// The array size must follow the rows: too many do not compile, while too few leave entries with
// an empty name and codepoint 0, which an empty `systemName` would then match.
constexpr std::array<SymbolEntry, 25> kSymbols{{
    {"location.north.fill", 0xE55D},                                // navigation
    {"location.north", 0xE55D},                                     // navigation
    {"arrow.clockwise", 0xE5D5},                                    // refresh
    {"arrow.triangle.2.circlepath", 0xE627},                        // sync
    {"map", 0xE55B},                                                // map
    {"map.fill", 0xE55B},                                           // map
    {"point.topleft.down.to.point.bottomright.curvepath", 0xEACD},  // route
    {"location.fill", 0xE569},                                      // near_me
    {"mappin", 0xE55F},                                             // place
    {"mappin.and.ellipse", 0xE0C8},                                 // location_on
    {"clock", 0xE8B5},                                              // schedule
    {"figure.walk", 0xE536},                                        // directions_walk
    {"pause.fill", 0xE034},                                         // pause
    {"play.fill", 0xE037},                                          // play_arrow
    {"flag.fill", 0xE153},                                          // flag
    {"flag.checkered", 0xE153},                                     // flag
    {"exclamationmark.triangle.fill", 0xE002},                      // warning
    {"checkmark.circle.fill", 0xE86C},                              // check_circle
    {"info.circle", 0xE88E},                                        // info
    {"chevron.forward", 0xE5CC},                                    // chevron_right
    {"chevron.backward", 0xE5CB},                                   // chevron_left
    {"arrow.forward", 0xE5C8},                                      // arrow_forward
    {"arrow.backward", 0xE5C4},                                     // arrow_back
    {"arrow.right", 0xE5C8},                                        // arrow_forward
    {"arrow.left", 0xE5C4},                                         // arrow_back
}};

// Symbols in the toolkit come out a little larger than the letters beside them; the icon
// face draws its glyphs inside a padded em square, so its em is set larger still.
constexpr double kSymbolSideToFontSize = 1.2;

}  // namespace

std::optional<char32_t> symbolCodepoint(std::string_view systemName) {
    for (const SymbolEntry& entry : kSymbols) {
        if (entry.systemName == systemName) return entry.codepoint;
    }
    return std::nullopt;
}

char32_t symbolGlyph(std::string_view systemName) {
    return symbolCodepoint(systemName).value_or(placeholderSymbolCodepoint);
}

double symbolSide(double fontSize) {
    return fontSize * kSymbolSideToFontSize;
}

// GLib returns the number of bytes written and adds no terminator, so the string is built from
// that length; 0xE5C8, for one, becomes the three bytes EE 97 88.
std::string utf8(char32_t codepoint) {
    std::array<char, 8> buffer{};
    const int length = g_unichar_to_utf8(static_cast<gunichar>(codepoint), buffer.data());
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool mirrorsInRightToLeft(std::string_view systemName) {
    // The name's dot-separated words; only a word of its own counts ("forwardslash" would not).
    std::size_t start = 0;
    // For "arrow.forward" the first dot is at 5, giving "arrow"; the next search finds none, so
    // `dot` becomes the length, 13, and the word is "forward". After the last word `start` is one
    // past the length, which ends the loop before `substr` could throw.
    while (start <= systemName.size()) {
        const std::size_t dot = std::min(systemName.find('.', start), systemName.size());
        const std::string_view word = systemName.substr(start, dot - start);
        if (word == "forward" || word == "backward") return true;
        start = dot + 1;
    }
    return false;
}

void drawSymbol(cairo_t* cr, const FontSession& fonts, std::string_view systemName,
                const Rect& frame, bool mirrored) {
    const PangoLayoutHandle layout(pango_layout_new(fonts.context()));
    // Only the frame's height sets the glyph's size; its width matters just for centring and
    // mirroring.
    const PangoFontDescriptionHandle description = fonts.symbolDescription(frame.height);
    pango_layout_set_font_description(layout.get(), description.get());
    const std::string glyph = utf8(symbolGlyph(systemName));
    pango_layout_set_text(layout.get(), glyph.data(), static_cast<int>(glyph.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    const CairoStateSaver saved(cr);
    if (mirrored) {
        // Together these map x to 2 * frame.x + frame.width - x: with x 10 and width 20, the edges
        // 10 and 30 swap and the centre 20 stays. The translation must come first, or the flip
        // would negate it too.
        cairo_translate(cr, 2 * frame.x + frame.width, 0);
        cairo_scale(cr, -1, 1);
    }
    // Centres the logical box, not the ink; a box larger than the frame overhangs it equally on
    // opposite sides. The same position serves a mirrored symbol, since the flip keeps the frame
    // in place.
    cairo_move_to(cr, frame.x + (frame.width - width) / 2, frame.y + (frame.height - height) / 2);
    pango_cairo_show_layout(cr, layout.get());
}

}  // namespace ui
