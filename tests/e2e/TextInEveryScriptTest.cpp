// Texts as a user of any language writes them, drawn by the real launcher in every family: every
// script and emoji without a box, cuts that keep a text's logical beginning (right-to-left texts
// too), one line wherever one line is asked for whatever control character a text holds, times
// in every locale, the host's note about texts that still lack glyphs, and placeholders, which
// the host always draws redacted.

#include <set>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

/// Whether a drawn text keeps to one line where it is drawn.
bool isOneLine(const DrawnText& text, const std::string& family) {
    return family == "accessoryInline" || text.isLabel || text.lineLimit == 1;
}

/// The size of each family on the default phone, and the home families' content margin.
Frame contentArea(const Family& family) {
    const double inset = family.onHomeScreen ? kHomeContentMargin : 0;
    return {inset, inset, family.width - 2 * inset, family.height - 2 * inset};
}

struct ScriptCase {
    const char* name;
    std::string text;
};

const ScriptCase kScripts[] = {
    {"Arabic", "مسار النهر إلى الميناء"},
    {"Hebrew", "מסלול הנהר אל הנמל"},
    {"Devanagari", "नदी के किनारे बंदरगाह तक"},
    {"Thai", "เส้นทางริมแม่น้ำไปท่าเรือ"},
    {"Chinese", "沿河步道到旧港口"},
    {"Japanese", "川沿いの道から古い港へ"},
    {"Korean", "강변 산책로에서 옛 항구까지"},
    {"emoji", "🚶\u200D\u2640\uFE0F 🚉 🏞\uFE0F 🇯🇵"},
    {"mixed", "Walk 🚶 مسار 川沿い"},
    {"Latin and Chinese in one text", "Riverside loop 沿河步道"},
};

class TextInEveryScript : public DrawnWidget {};

TEST_F(TextInEveryScript, EveryScriptIsDrawnWithoutBoxesAndCutsKeepTheBeginning) {
    for (const ScriptCase& c : kScripts) {
        // As status, mode and distance; once short, once far too long for any family.
        for (const std::size_t times : {std::size_t{1}, std::size_t{8}}) {
            const std::string text = repeated(c.text + " ", times - 1) + c.text;
            const std::string where = std::string(c.name) + (times > 1 ? ", long" : ", short");
            ASSERT_TRUE(write(runningWith({{"status", text}, {"mode", text}, {"distance", text}})))
                << where;
            const json documents = tree("all");
            ASSERT_TRUE(documents.is_array()) << where;
            for (const json& document : documents) {
                const std::string family = document.at("family");
                const Frame area = contentArea(familyNamed(family));
                bool shown = false;
                for (const DrawnText& drawn : drawnTexts(document.at("tree"))) {
                    const std::string what = where + ", " + family + " \"" + drawn.drawn + "\"";
                    EXPECT_FALSE(drawn.node->contains("missingGlyphs")) << what;
                    if (drawn.source.find(c.text.substr(0, 3)) != std::string::npos) shown = true;
                    if (drawn.drawn != drawn.source) {
                        // A cut keeps the text's logical beginning, which a right-to-left text
                        // shows at its right: the order is the text's own, never the screen's.
                        ASSERT_TRUE(endsWith(drawn.drawn, kEllipsis)) << what;
                        const std::string kept =
                            drawn.drawn.substr(0, drawn.drawn.size() - kEllipsis.size());
                        EXPECT_EQ(drawn.source.rfind(kept, 0), 0u) << what;
                    }
                    if (times > 1 && drawn.source.size() > 100 && isOneLine(drawn, family)) {
                        EXPECT_TRUE(endsWith(drawn.drawn, kEllipsis))
                            << what << ": too long for one line";
                    }
                    const Frame f = drawn.frame();
                    EXPECT_TRUE(f.x >= area.x - 0.01 && f.y >= area.y - 0.01 &&
                                f.maxX() <= area.maxX() + 0.01 && f.maxY() <= area.maxY() + 0.01)
                        << what << " " << f.describe();
                }
                // The circular family shows a symbol and a word of its own, no snapshot text.
                if (family != "accessoryCircular") {
                    EXPECT_TRUE(shown) << where << ", " << family << ": the text is shown";
                }
            }
        }
    }
}

TEST_F(TextInEveryScript, TheFallbackFacesComeInOnlyForTextsThatNeedThem) {
    // The font library names each set of faces it makes when timing is traced.
    const auto fallbackFacesMade = [this](const std::vector<std::string>& arguments) {
        std::vector<std::string> traced{(kAppex / "quellin-widgets").string()};
        traced.insert(traced.end(), arguments.begin(), arguments.end());
        traced.insert(traced.end(), {"--now", kFreshNow, "--locale", locale, "--time-zone", "UTC"});
        std::map<std::string, std::string> tracing = environment();
        tracing["QUELLIN_TRACE_TIMING"] = "1";
        const ProcessResult result = testing_support::runProcess(traced, tracing);
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        EXPECT_NE(result.standardError.find("own faces"), std::string::npos)
            << result.standardError;
        return result.standardError.find("fallback faces") != std::string::npos;
    };
    struct Case {
        const char* name;
        const char* locale;
        std::string status;
        bool needsThem;
    };
    const Case cases[] = {
        {"Latin", "en_US", "Spoofing", false},
        {"Cyrillic", "ru_RU", "Маршрут", false},
        {"Latin and Chinese in one text", "en_US", "Riverside loop 沿河步道", true},
        {"an emoji", "en_US", "Walk 🚶", true},
        {"Japanese captions", "ja_JP", "Spoofing", true},
        {"a character no font has", "en_US", "North \u0378 gate", true},
    };
    for (const Case& c : cases) {
        locale = c.locale;
        ASSERT_TRUE(write(runningWith({{"status", c.status}}))) << c.name;
        EXPECT_EQ(fallbackFacesMade({"render", "--family", "all", "--format", "tree"}), c.needsThem)
            << c.name;
    }

    // The circular family shows no text of the snapshot: drawn alone it needs no fallback face,
    // drawn after a family that does, it is drawn with them, and the two pictures are one.
    locale = "en_US";
    ASSERT_TRUE(write(runningWith({{"status", "Riverside loop 沿河步道"}})));
    const fs::path alone = scratch.path() / "alone.png", after = scratch.path() / "after";
    EXPECT_FALSE(fallbackFacesMade(
        {"render", "--family", "accessoryCircular", "--format", "png", "--out", alone.string()}));
    EXPECT_TRUE(fallbackFacesMade({"render", "--family", "systemSmall,accessoryCircular",
                                   "--format", "png", "--out", after.string()}));
    const std::string picture = testing_support::readFile(alone);
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(picture == testing_support::readFile(after / "accessoryCircular.png"))
        << "the same picture with the fallback faces as without";
}

TEST_F(TextInEveryScript, TimesInEveryLocaleHaveAllTheirGlyphs) {
    ASSERT_TRUE(write(runningSnapshot()));
    for (const char* name :
         {"ko_KR", "zh_TW", "ar_EG", "hi_IN", "th_TH", "ja_JP", "he_IL", "ru_RU"}) {
        locale = name;
        const json documents = tree("all");
        ASSERT_TRUE(documents.is_array()) << name;
        int times = 0;
        for (const json& document : documents) {
            for (const DrawnText& drawn : drawnTexts(document.at("tree"))) {
                EXPECT_FALSE(drawn.node->contains("missingGlyphs"))
                    << name << ", " << document.at("family").get<std::string>() << " \""
                    << drawn.drawn << "\"";
                if (drawn.node->value("textKind", "") == "time") ++times;
            }
        }
        EXPECT_GT(times, 0) << name << ": the update's time is shown";
    }
}

TEST_F(TextInEveryScript, ControlCharactersNeverMakeASecondLine) {
    struct Case {
        const char* name;
        std::string mark;
        bool breaks;  // a hard line break: a one-line text ends before it, with "…"
    };
    const Case cases[] = {
        {"LF", "\n", true},
        {"CR LF", "\r\n", true},
        {"LINE SEPARATOR", "\u2028", true},
        {"PARAGRAPH SEPARATOR", "\u2029", true},
        {"VT", "\v", true},
        {"NEL", "\u0085", true},
        {"tab", "\t", false},
        {"BEL", "\a", false},
    };
    const auto snapshotWith = [](const std::string& mark) {
        return runningWith({{"status", "First line" + mark + "Second line"},
                            {"mode", "Walk" + mark + "Run"},
                            {"distance", "2.40" + mark + "km"}});
    };
    // The same texts with a space in place of the mark: one line each, the heights to keep.
    ASSERT_TRUE(write(snapshotWith(" ")));
    const json spaced = tree("all");
    ASSERT_TRUE(spaced.is_array());
    for (const Case& c : cases) {
        ASSERT_TRUE(write(snapshotWith(c.mark))) << c.name;
        const json marked = tree("all");
        ASSERT_TRUE(marked.is_array()) << c.name;
        ASSERT_EQ(marked.size(), spaced.size()) << c.name;
        for (std::size_t i = 0; i < marked.size(); ++i) {
            const std::string family = marked[i].at("family");
            const Frame area = contentArea(familyNamed(family));
            const std::vector<DrawnText> texts = drawnTexts(marked[i].at("tree"));
            const std::vector<DrawnText> reference = drawnTexts(spaced[i].at("tree"));
            ASSERT_EQ(texts.size(), reference.size()) << c.name << ", " << family;
            for (std::size_t j = 0; j < texts.size(); ++j) {
                const DrawnText& text = texts[j];
                const std::string what =
                    std::string(c.name) + ", " + family + " \"" + text.drawn + "\"";
                const Frame f = text.frame();
                EXPECT_TRUE(f.x >= area.x - 0.01 && f.y >= area.y - 0.01 &&
                            f.maxX() <= area.maxX() + 0.01 && f.maxY() <= area.maxY() + 0.01)
                    << what << " " << f.describe();
                EXPECT_FALSE(text.node->contains("missingGlyphs")) << what;
                if (!isOneLine(text, family) || text.source.find(c.mark) == std::string::npos)
                    continue;
                // One line at whatever scale the text settled on.
                const double lineHeight = reference[j].frame().height / reference[j].scale;
                EXPECT_NEAR(f.height, lineHeight * text.scale, 0.01) << what << ": one line";
                if (c.breaks) {
                    EXPECT_TRUE(endsWith(text.drawn, kEllipsis)) << what;
                    EXPECT_EQ(text.drawn.find(c.mark), std::string::npos) << what;
                }
            }
        }
    }
}

TEST_F(TextInEveryScript, RenderNamesTheTextsThatLackGlyphsOnce) {
    // U+0378 is unassigned: no font has a glyph for it.
    const std::string status = "North \u0378 gate";
    ASSERT_TRUE(write(runningWith({{"status", status}})));
    const ProcessResult result = host({"render", "--family", "all", "--format", "tree"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const json documents = json::parse(result.standardOutput);
    int lacking = 0;
    for (const json& document : documents) {
        for (const DrawnText& drawn : drawnTexts(document.at("tree"))) {
            if (drawn.source != status) {
                EXPECT_FALSE(drawn.node->contains("missingGlyphs")) << drawn.drawn;
                continue;
            }
            ++lacking;
            EXPECT_EQ(drawn.node->value("missingGlyphs", 0), 1)
                << document.at("family").get<std::string>();
        }
    }
    EXPECT_GE(lacking, 4) << "the status shows in most families";
    const std::string& notes = result.standardError;
    std::size_t mentions = 0;
    for (std::size_t at = notes.find(status); at != std::string::npos;
         at = notes.find(status, at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 1u) << notes;

    // Texts with every glyph found leave standard error alone.
    ASSERT_TRUE(write(runningWith({{"status", "North gate 北門 🚶"}})));
    const ProcessResult clean = host({"render", "--family", "all", "--format", "tree"});
    ASSERT_EQ(clean.exitStatus, 0) << clean.standardError;
    EXPECT_EQ(clean.standardError.find("glyph"), std::string::npos) << clean.standardError;
}

/// Every text of a placeholder picture is a bar: one run of ink along each row of its frame,
/// two in a label's, whose symbol has become a circle.
void expectRedacted(const PngImage& image, const json& laidOut, int scale,
                    std::optional<Rgba> backdrop, const std::string& where) {
    int texts = 0;
    for (const DrawnText& text : drawnTexts(laidOut)) {
        if (text.drawn.size() < 2) continue;
        ++texts;
        const int runs = mostRunsPerRow(image, pixelsOf(text.frame(), image, scale), backdrop);
        EXPECT_GE(runs, 1) << where << " \"" << text.drawn << "\": drawn";
        EXPECT_LE(runs, text.isLabel ? 2 : 1) << where << " \"" << text.drawn << "\"";
    }
    EXPECT_GT(texts, 0) << where;
}

TEST_F(TextInEveryScript, PlaceholderEntriesAreAlwaysDrawnRedacted) {
    ASSERT_TRUE(write(runningSnapshot()));
    constexpr int kScale = 2;
    for (const Family& family : declaredFamilies()) {
        const json laidOut = tree(family.name, {"--entry", "placeholder"});
        // On the home screen the accented backdrop is even, so ink shows against it; the lock
        // screen draws on nothing.
        std::vector<std::string> options{"--entry", "placeholder"};
        if (family.onHomeScreen) options.insert(options.end(), {"--rendering-mode", "accented"});
        const auto image = picture(family.name, options, kScale);
        ASSERT_TRUE(image) << family.name;
        std::optional<Rgba> backdrop;
        if (family.onHomeScreen) backdrop = image->at(10, family.height - 6, kScale);
        expectRedacted(*image, laidOut, kScale, backdrop, family.name);
    }

    // The sheet draws its placeholder the same way; the lock-screen pictures, on nothing, show
    // it plainly (alike in light and dark, so one picture each).
    const fs::path folder = scratch.path() / "gallery";
    const ProcessResult result = host({"preview", "--out", folder.string()});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const json sheet = json::parse(testing_support::readFile(folder / "sheet.json"));
    std::set<std::string> checked;
    for (const json& section : sheet.at("sections")) {
        for (const json& figure : section.at("figures")) {
            const std::string family = figure.at("family");
            const json& first = figure.at("variants").front();
            if (familyNamed(family).onHomeScreen || first.at("state") != "placeholder") continue;
            const std::string file = figure.at("file");
            const auto image = PngImage::read(folder / file);
            ASSERT_TRUE(image) << file;
            const json laidOut = tree(family, {"--entry", "placeholder", "--scheme",
                                               first.at("scheme").get<std::string>()});
            expectRedacted(*image, laidOut, 3, std::nullopt, "gallery " + file);
            checked.insert(family);
        }
    }
    EXPECT_EQ(checked.size(), 3u) << "the three lock-screen families";
}

}  // namespace
}  // namespace drawing_tests
