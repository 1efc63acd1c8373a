// Every text size and both directions through the real launcher: texts in Latin, Arabic and
// Chinese at the largest sizes keep to their lines, their scale and the widget; the tree names
// the size in effect; a right-to-left widget mirrors its layout, its taps and its background;
// emoji sequences draw whole.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

// Runs the launcher with different text sizes, layout directions and locales, and checks the JSON
// trees, pictures and messages it produces. Each test writes its snapshot first, since the
// commands that follow draw from it. The size tests compare frames, scales and point sizes with
// the limits each text declares. The mirror tests take positions from a right-to-left tree, or
// compare two pictures pixel by pixel, and the last test looks for missing glyphs in both the tree
// and standard error.
constexpr const char* kMapURL = "quellin://map";

/// Tolerance for frames that touch the widget's edge, in points.
constexpr double kEdge = 1e-6;

class TextSizes : public DrawnWidget {};

TEST_F(TextSizes, TextsKeepTheirLinesScaleAndWidgetAtEverySize) {
    struct Texts {
        const char* name;
        std::string text;
    };
    // Each script comes short and long, so a failure shows whether the script or the length is to
    // blame.
    const Texts texts[] = {
        {"short Latin", "Walk"},
        {"long Latin", "Riverside loop past the old harbour and the long northern pier"},
        {"short Arabic", "مشي"},
        {"long Arabic", "جولة على ضفاف النهر مرورا بالميناء القديم والرصيف الشمالي الطويل"},
        {"short Chinese", "步行"},
        {"long Chinese", "沿着河岸经过旧港口和北边长长的码头的环形路线"},
    };
    for (const char* size : {"large", "xxxLarge", "accessibility5"}) {
        for (const Texts& t : texts) {
            const std::string name = std::string(t.name) + " at " + size;
            // The same text fills three fields, which puts it under the different line limits and
            // minimum scales of the places that show them.
            ASSERT_TRUE(
                write(runningWith({{"status", t.text}, {"mode", t.text}, {"distance", t.text}})))
                << name;
            const json all = tree("all", {"--text-size", size});
            ASSERT_TRUE(all.is_array()) << name;
            for (const json& entry : all) {
                const std::string family = entry.at("family");
                const std::string where = name + " in " + family;
                // These three sizes are expected to take effect unchanged; xSmall, in the next
                // test, is not.
                EXPECT_EQ(entry.at("textSize"), size) << where;
                const Family& shape = familyNamed(family);
                const json& laidOut = entry.at("tree");
                // Walks the tree with an explicit stack. It holds addresses, so childrenOf must
                // yield elements of the document itself rather than copies.
                std::vector<const json*> nodes{&laidOut};
                while (!nodes.empty()) {
                    const json* node = nodes.back();
                    nodes.pop_back();
                    for (const json& child : childrenOf(*node)) nodes.push_back(&child);
                    // The children are pushed before this check, so a node without a frame still
                    // has its descendants examined.
                    if (!node->contains("frame")) continue;
                    const Frame frame = frameOf(*node);
                    // Measured against the family's whole rectangle, not its content margin; kEdge
                    // only absorbs floating-point rounding.
                    EXPECT_TRUE(frame.x >= -kEdge && frame.y >= -kEdge &&
                                frame.maxX() <= shape.width + kEdge &&
                                frame.maxY() <= shape.height + kEdge)
                        << where << ": " << node->at("type") << " " << frame.describe();
                }
                for (const DrawnText& text : drawnTexts(laidOut)) {
                    const std::string what = where + ": \"" + text.drawn + "\"";
                    // Without a declared minimum the text may not shrink at all. With a minimum of
                    // 0.8, a scale of 0.8 passes and 0.79 fails.
                    EXPECT_GE(text.scale, text.minimumScale.value_or(1) - 1e-9) << what;
                    // This size already includes the scale, as the next test verifies, so the
                    // height limit below also holds for shrunken text.
                    const double points = text.node->at("pointSize").get<double>();
                    EXPECT_GT(points, 0) << what;
                    // A text counts as one line through its own limit, by being a label, or by
                    // standing in the inline family. At 20 points the limit is 38: one line needs
                    // about 27 at most, two would need over 46.
                    if (text.lineLimit == 1 || text.isLabel ||
                        shape.name == std::string("accessoryInline")) {
                        // One line is at most about 1.35 of its size; two would be over 2.3.
                        EXPECT_LT(text.frame().height, 1.9 * points) << what << " is one line";
                        EXPECT_EQ(text.drawn.find('\n'), std::string::npos) << what;
                    }
                }
            }
        }
    }
}

TEST_F(TextSizes, TheTreeNamesTheSizeInEffectAndEachTextsPoints) {
    ASSERT_TRUE(write(runningSnapshot()));
    struct Case {
        const char* asked;
        const char* inEffect;
        double footerPoints;  // caption2 at that size
    };
    // The first row pins the lower end: asking for xSmall reports large and keeps its 11 points.
    const Case cases[] = {{"xSmall", "large", 11},
                          {"large", "large", 11},
                          {"xxxLarge", "xxxLarge", 17},
                          {"accessibility1", "accessibility1", 20}};
    for (const Case& c : cases) {
        const ProcessResult result = host(
            {"render", "--family", "systemMedium", "--format", "tree", "--text-size", c.asked});
        // Stops here on failure, because parsing an empty output would throw and hide the
        // launcher's message.
        ASSERT_EQ(result.exitStatus, 0) << c.asked << ": " << result.standardError;
        const json document = json::parse(result.standardOutput);
        EXPECT_EQ(document.at("textSize"), c.inEffect) << c.asked;
        EXPECT_EQ(document.at("layoutDirection"), "leftToRight") << c.asked;
        // Finds the footer by its English caption, so this test depends on a locale that shows
        // "Updated". The type is tested first, and value() supplies an empty string where a Text
        // node has no such key.
        const json* footer = findNode(document.at("tree"), [](const json& node) {
            return node.at("type") == "Text" && node.value("text", "") == "Updated";
        });
        ASSERT_NE(footer, nullptr) << c.asked;
        // The footer may have been shrunk to fit, so the expected size is multiplied by its scale:
        // 17 points at a scale of 0.8 should read 13.6.
        EXPECT_NEAR(footer->at("pointSize").get<double>(),
                    c.footerPoints * footer->at("scale").get<double>(), 1e-9)
            << c.asked;
    }
    const ProcessResult outline =
        host({"render", "--family", "systemSmall", "--format", "outline", "--text-size", "xLarge"});
    EXPECT_NE(outline.standardOutput.find("xLarge"), std::string::npos) << outline.standardOutput;
    EXPECT_NE(outline.standardOutput.find(" pt="), std::string::npos) << outline.standardOutput;

    // An unknown size must be refused with status 2 and a message naming the option, the same
    // convention tap follows for --at.
    const ProcessResult wrong = host({"render", "--family", "systemSmall", "--text-size", "huge"});
    EXPECT_EQ(wrong.exitStatus, 2);
    EXPECT_NE(wrong.standardError.find("--text-size"), std::string::npos) << wrong.standardError;
}

TEST_F(TextSizes, EveryDrawingCommandTakesTheSizeAndDirection) {
    ASSERT_TRUE(write(runningSnapshot()));
    const fs::path pictures = scratch.path() / "pictures";
    const fs::path gallery = scratch.path() / "gallery";
    const std::vector<std::string> options{"--text-size", "accessibility3", "--layout-direction",
                                           "rightToLeft"};
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    // The preview case also leaves the gallery folder that the checks after the loop read.
    const Case cases[] = {
        {"render",
         {"render", "--family", "systemSmall", "--format", "png", "--out",
          (scratch.path() / "r.png").string()}},
        {"tap", {"tap", "--family", "systemSmall", "--at", "10,10"}},
        {"timeline --pictures",
         {"timeline", "--family", "systemSmall", "--pictures", pictures.string()}},
        {"preview", {"preview", "--family", "systemSmall", "--out", gallery.string()}},
    };
    for (const Case& c : cases) {
        // The case is const, so its arguments are copied before the shared options are appended.
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProcessResult result = host(arguments);
        EXPECT_EQ(result.exitStatus, 0) << c.name << ": " << result.standardError;
    }
    // The preview draws its states at the size and in the direction asked for, and adds its
    // row of text sizes; the row's accessibility3 repeats the first state, shown once.
    const json sheet = json::parse(testing_support::readFile(gallery / "sheet.json"));
    for (const json& section : sheet.at("sections")) {
        if (section.at("title") != "States") continue;
        for (const json& figure : section.at("figures")) {
            for (const json& variant : figure.at("variants")) {
                // A figure can list variants from more than one section when they share a picture.
                // Those from the row of sizes carry sizes of their own, so they are left out here.
                if (variant.at("section") != "States") continue;
                EXPECT_EQ(variant.at("textSize"), "accessibility3") << variant.dump();
                EXPECT_EQ(variant.at("layoutDirection"), "rightToLeft") << variant.dump();
            }
        }
    }
    // accessibility3 is absent from this list because its picture is shared with the first state.
    for (const char* size : {"large", "xxxLarge", "accessibility5"}) {
        EXPECT_TRUE(fs::exists(gallery / ("size-" + std::string(size) + "-systemSmall-light.png")))
            << size;
    }
}

class Mirrored : public DrawnWidget {};

TEST_F(Mirrored, MediumWidgetStandsTheOtherWayRound) {
    ASSERT_TRUE(write(runningSnapshot()));
    const json rtl = tree("systemMedium", {"--layout-direction", "rightToLeft"});
    ASSERT_FALSE(rtl.is_null());
    // Tests are made against the widget's centre line: an element lies wholly on the left when its
    // maxX is below it, and wholly on the right when its x is above it.
    const double middle = familyNamed("systemMedium").width / 2;
    for (const char* url : {"quellin://map", "quellin://routes"}) {
        const json* link = findNode(rtl, linkTo(url));
        ASSERT_NE(link, nullptr) << url;
        EXPECT_LT(frameOf(*link).maxX(), middle) << url << " stands on the left half";
    }
    const json* title = findNode(rtl, [](const json& node) {
        return node.at("type") == "Text" && node.value("text", "") == "Quellin";
    });
    ASSERT_NE(title, nullptr);
    EXPECT_GT(frameOf(*title).x, middle) << "the title stands on the right half";
    const json* symbol = findNode(rtl, symbolNamed("location.north.fill"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_LT(frameOf(*symbol).maxX(), middle) << "the header's symbol moves to the left";
}

TEST_F(Mirrored, TapOnTheMirroredMapOpensTheMap) {
    ASSERT_TRUE(write(runningSnapshot()));
    const json rtl = tree("systemMedium", {"--layout-direction", "rightToLeft"});
    const json* map = findNode(rtl, linkTo(kMapURL));
    ASSERT_NE(map, nullptr);
    const Frame frame = frameOf(*map);
    char at[64];
    // The frame comes from the mirrored tree, so its centre is already in mirrored coordinates and
    // must not be flipped again.
    std::snprintf(at, sizeof at, "%g,%g", frame.midX(), frame.midY());
    const ProcessResult mirrored =
        host({"tap", "--family", "systemMedium", "--at", at, "--layout-direction", "rightToLeft"});
    ASSERT_EQ(mirrored.exitStatus, 0) << mirrored.standardError;
    EXPECT_EQ(mirrored.standardOutput, std::string(kMapURL) + "\n");
    // The same point without the mirror is not on the Map link.
    const ProcessResult plain = host({"tap", "--family", "systemMedium", "--at", at});
    // If both commands ignored the direction, the check above would still pass, since frame and
    // tap would agree; this one would fail.
    EXPECT_NE(plain.standardOutput, std::string(kMapURL) + "\n");
}

TEST_F(Mirrored, BackgroundCornersMirrorPixelForPixel) {
    ASSERT_TRUE(write(runningSnapshot()));
    const int scale = 2;
    const std::optional<PngImage> ltr =
        picture("systemMedium", {"--layout-direction", "leftToRight"}, scale);
    const std::optional<PngImage> rtl =
        picture("systemMedium", {"--layout-direction", "rightToLeft"}, scale);
    // Both pictures must exist before either optional is dereferenced.
    ASSERT_TRUE(ltr && rtl);
    // The mirrored column is computed from one width, so the two have to agree.
    ASSERT_EQ(ltr->width(), rtl->width());
    // The four corner squares, as deep as the content margin, hold only the background: each
    // must be the other's mirror image.
    const int side = static_cast<int>(kHomeContentMargin) * scale, width = ltr->width(),
              height = ltr->height();
    int differing = 0, compared = 0;
    // The two outer loops choose a corner by its top-left pixel, and the inner two walk the square
    // from there.
    for (int y : {0, height - side}) {
        for (int x0 : {0, width - side}) {
            for (int dy = 0; dy < side; ++dy) {
                for (int dx = 0; dx < side; ++dx) {
                    const Rgba& a = ltr->pixel(x0 + dx, y + dy);
                    // Only the column is reflected: in a picture 676 pixels wide, column 0 pairs
                    // with 675 and column 5 with 670. The row stays the same.
                    const Rgba& b = rtl->pixel(width - 1 - (x0 + dx), y + dy);
                    // The outline's own edge is smoothed by a rasterizer whose samples are not
                    // placed symmetrically in a pixel; the gradient is judged where it is opaque.
                    if (a.alpha < 255 || b.alpha < 255) continue;
                    ++compared;
                    // Gradients are evaluated in fixed point: a mirrored pixel may land one step
                    // of 255 away, never more.
                    const auto apart = [](int first, int second) {
                        return std::abs(first - second);
                    };
                    // Adds one when the worst channel is off by more than one step: 120 against
                    // 121 adds nothing, 120 against 122 counts as differing.
                    differing += std::max({apart(a.red, b.red), apart(a.green, b.green),
                                           apart(a.blue, b.blue), apart(a.alpha, b.alpha)}) > 1;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
    // Guards against passing because nearly everything was skipped. Four squares with a side of 32
    // hold 4096 pixels, and more than 1024 of them must have been compared.
    EXPECT_GT(compared, side * side) << "enough of the corner squares lies inside the outline";
}

TEST_F(Mirrored, ARightToLeftLanguageTheBundleLacksIsShownLeftToRight) {
    // The extension's own bundle ships no Persian table, so Persian users see its development
    // region, left to right, as the platform shows an app not translated into their language;
    // Arabic, which it ships, is right to left.
    ASSERT_TRUE(write(runningSnapshot()));
    // No --layout-direction is passed here, so the direction reported has to follow from the
    // locale.
    for (const auto& [shownIn, direction] :
         {std::pair{"fa_IR", "leftToRight"}, std::pair{"ar_EG", "rightToLeft"}}) {
        // The locale belongs to the fixture and must be set before host runs the launcher.
        locale = shownIn;
        const ProcessResult result =
            host({"render", "--family", "systemSmall", "--format", "tree"});
        ASSERT_EQ(result.exitStatus, 0) << shownIn << ": " << result.standardError;
        EXPECT_EQ(json::parse(result.standardOutput).at("layoutDirection"), direction) << shownIn;
    }
}

class Emoji : public DrawnWidget {};

TEST_F(Emoji, SequencesDrawWholeInTheWidget) {
    // Covers different ways of building one emoji from several code points: joined by U+200D, a
    // keycap, a flag made of two regional indicators, and a skin tone modifier.
    const std::string sequences =
        "\U0001F6B6\u200D\u2640\uFE0F \U0001F3C3\u200D\u2642\uFE0F 1\uFE0F\u20E3 "
        "\U0001F1EF\U0001F1F5 \U0001F44B\U0001F3FF";
    ASSERT_TRUE(write(runningWith({{"mode", sequences}})));
    // Uses host instead of tree because standard error is needed as well.
    const ProcessResult result = host({"render", "--family", "systemMedium", "--format", "tree"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const json document = json::parse(result.standardOutput);
    for (const DrawnText& text : drawnTexts(document.at("tree"))) {
        EXPECT_FALSE(text.node->contains("missingGlyphs")) << text.drawn;
    }
    // Checks the launcher's messages too, so a complaint that is absent from the tree still fails
    // the test.
    EXPECT_EQ(result.standardError.find("missing"), std::string::npos) << result.standardError;
}

}  // namespace
}  // namespace drawing_tests
