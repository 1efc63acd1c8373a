// The font library: the private font set, weights, tabular digits, tracking, the bundle's
// custom fonts with their fallback, and the Noto faces behind them for every script and emoji.

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/FallbackFonts.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"
#include "foundation/Bundle.hpp"

namespace {

using namespace ui;

double widthOf(const FontSession& fonts, const std::string& text, const TextAttributes& attributes,
               double scale = 1) {
    return TextLayout(fonts, text, attributes, scale, std::nullopt).size().width;
}

std::string familyUsedFor(const FontSession& fonts, const Font& font) {
    const PangoFontDescriptionHandle description = fonts.description(font, 1);
    PangoFont* loaded = pango_font_map_load_font(pango_context_get_font_map(fonts.context()),
                                                 fonts.context(), description.get());
    if (loaded == nullptr) return "";
    const PangoFontDescriptionHandle actual(pango_font_describe(loaded));
    g_object_unref(loaded);
    const char* family = pango_font_description_get_family(actual.get());
    return family != nullptr ? family : "";
}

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
        {"explicit weight overrides the style's", Font::caption(),
         Font::caption().weight(Font::Weight::semibold)},
        {"black is heavier than bold", Font::body().weight(Font::Weight::bold),
         Font::body().weight(Font::Weight::black)},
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
    const Case cases[] = {{"headline", Font::headline(), 17},
                          {"caption", Font::caption(), 12},
                          {"caption2", Font::caption2(), 11},
                          {"custom", Font::custom("Anything", 16, Font::TextStyle::headline), 16}};
    for (const Case& c : cases) EXPECT_EQ(fontPointSize(c.font), c.size) << c.name;
    EXPECT_NEAR(fontLineHeight(Font::custom("Anything", 17, Font::TextStyle::headline)), 22, 1e-9);
}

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
    EXPECT_NEAR(plain - tight, 0.6 * 7, 0.6 * 1.5);
    EXPECT_NEAR(loose - plain, 2.0 * 7, 2.0 * 1.5);
    // Measured in points, a text's width scales with it.
    EXPECT_NEAR(widthOf(fonts, text, {Font::headline()}, 0.5), plain / 2, 0.05);
}

TEST(FontLibrary, CustomFontComesFromTheBundleOrFallsBackToInterBlack) {
    const Font header = Font::custom("Unbounded-Black", 16, Font::TextStyle::headline);
    const bool installed =
        foundation::Bundle::main().pathForResource("Fonts/Unbounded-Black.ttf").has_value();
    const FontSession fonts = FontLibrary::shared().session();
    const double custom = widthOf(fonts, "Quellin", {header});
    const double interBlack =
        widthOf(fonts, "Quellin",
                {Font::custom("Inter", 16, Font::TextStyle::headline).weight(Font::Weight::black)});
    const double interBlackFallback = widthOf(
        fonts, "Quellin", {Font::custom("NoSuchFace-Black", 16, Font::TextStyle::headline)});
    EXPECT_DOUBLE_EQ(interBlackFallback, interBlack)
        << "a missing face falls back to Inter at its named weight";
    EXPECT_TRUE(FontLibrary::shared().customFontMissing("NoSuchFace-Black"));
    EXPECT_TRUE(FontLibrary::shared().missingCustomFonts().count("NoSuchFace-Black"));
    EXPECT_EQ(FontLibrary::shared().customFontMissing("Unbounded-Black"), !installed);
    if (installed) {
        EXPECT_EQ(familyUsedFor(fonts, header), "Unbounded");
        EXPECT_NE(custom, interBlack);
    } else {
        EXPECT_DOUBLE_EQ(custom, interBlack);
    }
    EXPECT_FALSE(FontLibrary::shared().customFontMissing("NeverAskedFor"));
}

TEST(FontLibrary, OnlyTheRegisteredFacesExist) {
    const FontSession fonts = FontLibrary::shared().session();
    EXPECT_EQ(familyUsedFor(fonts, Font::custom("Serif", 12, Font::TextStyle::body)), "Inter");
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_context_get_font_map(fonts.context()), &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    g_free(families);
    // Pango lists its generic aliases too; they resolve to the faces below, never to system fonts.
    const std::vector<std::string> allowed{"Inter",     "Material Icons",  "Unbounded",
                                           "Sans",      "Serif",           "Monospace",
                                           "System-ui", "Noto Color Emoji"};
    for (const std::string& name : names) {
        // Behind them only the sans-serif Noto faces, without their display and monospaced cuts.
        const bool notoSans = name == "Noto Sans" ||
                              (name.rfind("Noto Sans ", 0) == 0 && name != "Noto Sans Display" &&
                               name.find("Mono") == std::string::npos);
        EXPECT_TRUE(notoSans || std::find(allowed.begin(), allowed.end(), name) != allowed.end())
            << name;
    }
    for (const char* needed :
         {"Inter", "Material Icons", "Noto Sans Arabic", "Noto Sans CJK JP", "Noto Color Emoji"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    }
}

TEST(FontLibrary, InterComesOnceAtEachWeightUpright) {
    const FontSession fonts = FontLibrary::shared().session();
    PangoFontFamily* inter =
        pango_font_map_get_family(pango_context_get_font_map(fonts.context()), "Inter");
    ASSERT_NE(inter, nullptr);
    PangoFontFace** faces = nullptr;
    int count = 0;
    pango_font_family_list_faces(inter, &faces, &count);
    std::vector<int> weights;
    for (int i = 0; i < count; ++i) {
        // Pango lists the slanted faces it would make itself beside the files' faces.
        if (pango_font_face_is_synthesized(faces[i])) continue;
        const PangoFontDescriptionHandle description(pango_font_face_describe(faces[i]));
        EXPECT_EQ(pango_font_description_get_style(description.get()), PANGO_STYLE_NORMAL)
            << pango_font_face_get_face_name(faces[i]);
        weights.push_back(static_cast<int>(pango_font_description_get_weight(description.get())));
    }
    g_free(faces);
    std::sort(weights.begin(), weights.end());
    EXPECT_EQ(weights, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900}));
}

/// The family of each run Pango shapes `text` in, in `locale`, in logical order.
std::vector<std::string> familiesOfRuns(const std::string& text, const char* locale,
                                        const Font& font = Font::body()) {
    const FontSession fonts = FontLibrary::shared().session(locale);
    const PangoLayoutHandle layout(pango_layout_new(fonts.context()));
    const PangoFontDescriptionHandle description = fonts.description(font, 1);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    std::vector<std::pair<int, std::string>> runs;
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (run == nullptr) continue;
        const PangoFontDescriptionHandle used(pango_font_describe(run->item->analysis.font));
        runs.emplace_back(run->item->offset, pango_font_description_get_family(used.get()));
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    std::sort(runs.begin(), runs.end());  // right-to-left runs come out in visual order
    std::vector<std::string> families;
    for (auto& run : runs) families.push_back(std::move(run.second));
    return families;
}

TEST(FontLibrary, EveryScriptFallsBackToItsNotoFace) {
    struct Case {
        const char* name;
        std::string text;
        const char* locale;
        std::string family;  // the face of the script's run
    };
    const Case cases[] = {
        {"Arabic", "مرحبا", "en_US", "Noto Sans Arabic"},
        {"Hebrew", "שלום", "en_US", "Noto Sans Hebrew"},
        {"Devanagari", "नमस्ते", "en_US", "Noto Sans Devanagari"},
        {"Thai", "สวัสดี", "en_US", "Noto Sans Thai"},
        {"Chinese", "你好", "zh_CN", "Noto Sans CJK SC"},
        {"Japanese kana", "ひらがな", "en_US", "Noto Sans CJK JP"},
        {"Korean", "안녕하세요", "en_US", "Noto Sans CJK KR"},
        {"emoji", "🚶", "en_US", "Noto Color Emoji"},
        {"flag emoji", "🇯🇵", "en_US", "Noto Color Emoji"},
        {"Latin stays in Inter", "Walk · 2.40 km", "en_US", "Inter"},
        {"Cyrillic stays in Inter", "Прогулка", "ru_RU", "Inter"},
    };
    const FontSession fonts = FontLibrary::shared().session();
    for (const Case& c : cases) {
        EXPECT_EQ(familiesOfRuns(c.text, c.locale), std::vector<std::string>{c.family}) << c.name;
        EXPECT_EQ(TextLayout(fonts, c.text, {Font::headline()}, 1, std::nullopt).missingGlyphs(), 0)
            << c.name;
    }
}

TEST(FontLibrary, HanTakesTheFormsOfTheLocalesRegion) {
    struct Case {
        const char* locale;
        const char* family;
    };
    const Case cases[] = {
        {"ja_JP", "Noto Sans CJK JP"},   {"zh_TW", "Noto Sans CJK TC"},
        {"zh_Hant", "Noto Sans CJK TC"}, {"zh_HK", "Noto Sans CJK HK"},
        {"zh_CN", "Noto Sans CJK SC"},   {"en_US", "Noto Sans CJK SC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(familiesOfRuns("直骨", c.locale), std::vector<std::string>{c.family}) << c.locale;
    }
}

TEST(FontLibrary, LanguageTagsKeepLanguageAndRegion) {
    struct Case {
        const char* locale;
        const char* tag;
    };
    const Case cases[] = {
        {"en_US", "en-us"},
        {"ja_JP", "ja-jp"},
        {"zh_Hant_TW", "zh-tw"},
        {"zh_Hant", "zh-tw"},
        {"zh_Hans", "zh-cn"},
        {"sr_Latn_RS", "sr-rs"},
        {"de", "de"},
        {"es_419", "es-419"},
        {"en_US@calendar=japanese", "en-us"},
        {"th_TH.UTF-8", "th-th"},
        {"", ""},
        {"_US", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fallbackLanguageTag(c.locale), c.tag) << c.locale;
}

TEST(FontLibrary, OnlyCharactersNoFontHasAreMissing) {
    const FontSession fonts = FontLibrary::shared().session();
    const TextAttributes body{Font::body()};
    struct Case {
        const char* name;
        std::string text;
        int missing;
    };
    const Case cases[] = {
        {"every script at once", "Walk 🚶 مرحبا שלום नमस्ते สวัสดี 你好 ひらがな 안녕", 0},
        {"an unassigned code point", "A͸B", 1},
        {"two of them", "͸͸", 2},
        {"control characters show nothing instead",
         "AB"
         "C",
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextLayout(fonts, c.text, body, 1, std::nullopt).missingGlyphs(), c.missing)
            << c.name;
    }
    // A control character takes no room.
    EXPECT_DOUBLE_EQ(TextLayout(fonts, "AB", body, 1, std::nullopt).size().width,
                     TextLayout(fonts, "AB", body, 1, std::nullopt).size().width);
}

TEST(FontLibrary, ColourGlyphsAreTold) {
    const FontSession fonts = FontLibrary::shared().session();
    EXPECT_TRUE(TextLayout(fonts, "Walk 🚶", {Font::body()}, 1, std::nullopt).hasColorGlyphs());
    EXPECT_FALSE(
        TextLayout(fonts, "Walk · 你好", {Font::body()}, 1, std::nullopt).hasColorGlyphs());
}

}  // namespace
