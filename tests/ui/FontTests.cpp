// The font library: the private font set, weights, tabular digits, tracking, and the bundle's
// custom fonts with their fallback.

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/foundation/Bundle.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

namespace {

using namespace ui;

// Checks the shared font library from outside through two probes: the width of a laid-out text,
// which tells weights, digit styles and tracking apart, and the family Pango reports for a loaded
// font, which tells where a request ended up. Tests that measure or load fonts open their own
// session, but the record of missing custom fonts belongs to the shared library. A test therefore
// has to lay out a text in a face before it asks whether that face is missing.
double widthOf(const FontSession& fonts, const std::string& text, const TextAttributes& attributes, double scale = 1) {
    return TextLayout(fonts, text, attributes, scale, std::nullopt).size().width;
}

// Loads the font and describes the result, since the description passed in names only what was
// wanted. With no font or no family the answer is an empty string, which fails a comparison with a
// family name instead of crashing.
std::string familyUsedFor(const FontSession& fonts, const Font& font) {
    const PangoFontDescriptionHandle description = fonts.description(font, 1);
    PangoFont* loaded = pango_font_map_load_font(pango_context_get_font_map(fonts.context()), fonts.context(),
                                                 description.get());
    if (loaded == nullptr) return "";
    const PangoFontDescriptionHandle actual(pango_font_describe(loaded));
    // The load handed over a reference that is ours to release; the description in actual is a
    // separate allocation and outlives the font.
    g_object_unref(loaded);
    const char* family = pango_font_description_get_family(actual.get());
    // The family string belongs to actual, so it is copied into the returned string before actual
    // is freed.
    return family != nullptr ? family : "";
}

// Weight is judged by width: Inter sets the same text wider as it gets heavier, so each row puts
// the lighter font first.
TEST(FontLibrary, SystemStylesUseInterAtTheirWeights) {
    const FontSession fonts = FontLibrary::shared().session();
    EXPECT_EQ(familyUsedFor(fonts, Font::body()), "Inter");
    EXPECT_EQ(familyUsedFor(fonts, Font::headline()), "Inter");
    const std::string text = "Riverside loop";
    struct Case {
        const char* name;
        Font lighter, heavier;
    };
    const Case cases[] = {
        {"headline is semibold, body regular", Font::body(), Font::headline()},
        {"explicit weight overrides the style's", Font::caption(), Font::caption().weight(Font::Weight::semibold)},
        {"black is heavier than bold", Font::body().weight(Font::Weight::bold), Font::body().weight(Font::Weight::black)},
    };
    for (const Case& c : cases) {
        EXPECT_LT(widthOf(fonts, text, {c.lighter}), widthOf(fonts, text, {c.heavier})) << c.name;
    }
}

TEST(FontLibrary, SizesFollowTheTextStyles) {
    struct Case {
        const char* name;
        Font font;
        double size;
    };
    // The custom row expects 16 although its headline style is 17 points in the first row: a size
    // given outright wins over the style's.
    const Case cases[] = {{"headline", Font::headline(), 17},
                          {"caption", Font::caption(), 12},
                          {"caption2", Font::caption2(), 11},
                          {"custom", Font::custom("Anything", 16, Font::TextStyle::headline), 16}};
    for (const Case& c : cases) EXPECT_EQ(fontPointSize(c.font), c.size) << c.name;
    EXPECT_NEAR(fontLineHeight(Font::custom("Anything", 17, Font::TextStyle::headline)), 22, 1e-9);
}

// The second check keeps the first honest: with proportional digits the 1s and 8s differ in width,
// so the equal widths come from the tabular flag.
TEST(FontLibrary, MonospacedDigitsHaveEqualWidths) {
    const FontSession fonts = FontLibrary::shared().session();
    const TextAttributes tabular{Font::caption(), 0, true};
    const TextAttributes proportional{Font::caption(), 0, false};
    EXPECT_DOUBLE_EQ(widthOf(fonts, "1:11", tabular), widthOf(fonts, "8:88", tabular));
    EXPECT_NE(widthOf(fonts, "1:11", proportional), widthOf(fonts, "8:88", proportional));
}

TEST(FontLibrary, TrackingChangesTheSpaceBetweenLetters) {
    const FontSession fonts = FontLibrary::shared().session();
    const std::string text = "Quellin";
    const double plain = widthOf(fonts, text, {Font::headline()});
    const double tight = widthOf(fonts, text, {Font::headline(), -0.6});
    const double loose = widthOf(fonts, text, {Font::headline(), 2});
    // Seven letters at 0.6 make 4.2 points, with 0.9 allowed either way; at 2 they make 14, with 3
    // allowed. The slack of one and a half letters covers a layout that leaves out the space after
    // the last letter.
    EXPECT_NEAR(plain - tight, 0.6 * 7, 0.6 * 1.5);
    EXPECT_NEAR(loose - plain, 2.0 * 7, 2.0 * 1.5);
    // Measured in points, a text's width scales with it.
    EXPECT_NEAR(widthOf(fonts, text, {Font::headline()}, 0.5), plain / 2, 0.05);
}

TEST(FontLibrary, CustomFontComesFromTheBundleOrFallsBackToInterBlack) {
    const Font header = Font::custom("Unbounded-Black", 16, Font::TextStyle::headline);
    // Decides which branch below applies, so the test holds with or without the font file in the
    // bundle.
    const bool installed = foundation::Bundle::main().pathForResource("Fonts/Unbounded-Black.ttf").has_value();
    const FontSession fonts = FontLibrary::shared().session();
    const double custom = widthOf(fonts, "Quellin", {header});
    const double interBlack = widthOf(fonts, "Quellin", {Font::custom("Inter", 16, Font::TextStyle::headline)
                                                             .weight(Font::Weight::black)});
    const double interBlackFallback = widthOf(fonts, "Quellin", {Font::custom("NoSuchFace-Black", 16, Font::TextStyle::headline)});
    EXPECT_DOUBLE_EQ(interBlackFallback, interBlack) << "a missing face falls back to Inter at its named weight";
    // A face is recorded as missing when a text asks for it, so these checks have to follow the
    // widths above. The last line shows the other side: a name that was not asked for is not
    // reported.
    EXPECT_TRUE(FontLibrary::shared().customFontMissing("NoSuchFace-Black"));
    EXPECT_TRUE(FontLibrary::shared().missingCustomFonts().count("NoSuchFace-Black"));
    EXPECT_EQ(FontLibrary::shared().customFontMissing("Unbounded-Black"), !installed);
    if (installed) {
        EXPECT_EQ(familyUsedFor(fonts, header), "Unbounded");
        // Differing from Inter at black shows that the bundle's own face set the text.
        EXPECT_NE(custom, interBlack);
    } else {
        EXPECT_DOUBLE_EQ(custom, interBlack);
    }
    EXPECT_FALSE(FontLibrary::shared().customFontMissing("NeverAskedFor"));
}

TEST(FontLibrary, OnlyTheRegisteredFacesExist) {
    const FontSession fonts = FontLibrary::shared().session();
    // Serif is also one of Pango's generic aliases, so this would reach a system font if any were
    // visible.
    EXPECT_EQ(familyUsedFor(fonts, Font::custom("Serif", 12, Font::TextStyle::body)), "Inter");
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_context_get_font_map(fonts.context()), &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    // Only the array is ours to free; the families belong to the font map, and their names have
    // been copied.
    g_free(families);
    // Pango lists its generic aliases too; they resolve to the faces below, never to system fonts.
    const std::vector<std::string> allowed{"Inter", "Material Icons", "Unbounded", "Sans", "Serif", "Monospace", "System-ui"};
    for (const std::string& name : names) {
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end()) << name;
    }
    // The loop above would pass on an empty list, so the faces that have to exist are looked up by
    // name. Unbounded is left out, as its file may be absent.
    EXPECT_NE(std::find(names.begin(), names.end(), "Inter"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Material Icons"), names.end());
}

}  // namespace
