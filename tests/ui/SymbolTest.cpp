// Symbol names to glyphs of the icon face, the placeholder for unknown names, and their ink.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include "QuellinWidgets/platform/ui/drawing/SymbolGlyphs.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;

// Shapes the one codepoint in the icon face's description at size 20 and returns how many of its
// glyphs Pango found no font for. 0 means the codepoint can be drawn.
int unknownGlyphs(const FontSession& fonts, char32_t codepoint) {
    const PangoLayoutHandle layout(pango_layout_new(fonts.context()));
    const PangoFontDescriptionHandle description = fonts.symbolDescription(20);
    pango_layout_set_font_description(layout.get(), description.get());
    const std::string text = utf8(codepoint);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return pango_layout_get_unknown_glyphs_count(layout.get());
}

TEST(SymbolGlyphs, TheWidgetsSymbolsMapToGlyphsOfTheIconFace) {
    struct Case {
        const char* name;
        char32_t codepoint;
    };
    const Case cases[] = {
        {"location.north.fill", 0xE55D},
        {"arrow.clockwise", 0xE5D5},
        {"map", 0xE55B},
        {"point.topleft.down.to.point.bottomright.curvepath", 0xEACD},
    };
    const FontSession fonts = FontLibrary::shared().session();
    for (const Case& c : cases) {
        EXPECT_EQ(symbolCodepoint(c.name), c.codepoint) << c.name;
        // symbolCodepoint says whether a name is known at all, while symbolGlyph always gives
        // something to draw. For a known name the two must agree.
        EXPECT_EQ(symbolGlyph(c.name), c.codepoint) << c.name;
        EXPECT_EQ(unknownGlyphs(fonts, c.codepoint), 0) << c.name;
    }
    // The placeholder has to be drawable itself, or an unknown name would show as a missing glyph.
    EXPECT_EQ(unknownGlyphs(fonts, placeholderSymbolCodepoint), 0);
}

TEST(SymbolGlyphs, UnknownNamesGetThePlaceholder) {
    // Names match exactly: "MAP" and "map " are unknown although "map" is known.
    for (const char* name : {"", "no.such.symbol", "MAP", "map "}) {
        EXPECT_FALSE(symbolCodepoint(name)) << '"' << name << '"';
        EXPECT_EQ(symbolGlyph(name), placeholderSymbolCodepoint) << '"' << name << '"';
    }
}

TEST(SymbolGlyphs, SymbolsAreSizedByTheirFontAndLeaveInk) {
    struct Case {
        const char* name;
        const char* systemName;
        Font font;
        double side;
    };
    // A symbol's frame is a square of 1.2 times its font's size: 17 gives 20.4, 11 gives 13.2 and
    // 12 gives 14.4.
    const Case cases[] = {
        {"known symbol, body", "location.north.fill", Font::body(), 17 * 1.2},
        {"known symbol, caption2", "arrow.clockwise", Font::caption2(), 11 * 1.2},
        {"unknown symbol still shows", "no.such.symbol", Font::caption(), 12 * 1.2},
    };
    for (const Case& c : cases) {
        const View root = Image(c.systemName).font(c.font).foregroundStyle(Color::sRGB(0, 0, 0));
        const testing_support::Render r =
            testing_support::render(root, testing_support::plainCanvas(40, 40), {.scale = 3});
        EXPECT_NEAR(r.layout.frame.width, c.side, 1e-9) << c.name;
        EXPECT_NEAR(r.layout.frame.height, c.side, 1e-9) << c.name;
        int ink = 0, outside = 0;
        for (int y = 0; y < r.height(); ++y) {
            for (int x = 0; x < r.width(); ++x) {
                // Pixels less than half covered are passed over, so faint smoothed edges count
                // neither as ink nor as spill.
                if (testing_support::rawPixel(r.surface.get(), x, y).alpha < 128) continue;
                // The pixel's centre in points, at three pixels to the point: column 4 lies at 4.5
                // / 3 = 1.5.
                const Point p{(x + 0.5) / 3, (y + 0.5) / 3};
                // Negative insets widen the frame by a point on each side, which leaves room for
                // slight overhang.
                if (r.layout.frame.insetBy(-1, -1).contains(p)) {
                    ++ink;
                } else {
                    ++outside;
                }
            }
        }
        // One square point is 9 pixels, and a tenth of the square must be inked. For body text
        // that is 20.4 * 20.4 * 9 * 0.1, so more than 374 pixels.
        EXPECT_GT(ink, static_cast<int>(c.side * c.side * 9 * 0.1)) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
    }
}

}  // namespace
