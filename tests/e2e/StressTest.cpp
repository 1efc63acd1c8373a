// Snapshots that push the layout hard (texts hundreds of characters long, empty texts, the
// largest remaining time, stale and fresh, with and without a route) drawn by the real launcher
// in every family, scheme, phone size and rendering mode. Whatever the content, texts stay
// inside the widget (and inside the home screen's margins), never overlap, shrink no further
// than they may, and show a cut with "…".

#include <set>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

// The name goes into failure messages; the snapshot is written once and then drawn under many
// settings.
struct StressCase {
    const char* name;
    json snapshot;
};

std::vector<StressCase> stressCases() {
    // The three long texts come to roughly 448, 324 and 325 bytes, well past the 100 from which
    // expectOrderly demands that a one-line text be cut.
    const std::string longStatus = repeated("Crossing the old harbour bridge ", 14);
    const std::string longMode = repeated("Wheelchair-accessible walk ", 12);
    const std::string longDistance = repeated("12,345.67 km ", 25);
    // 400 wide letters without a space give line breaking no word boundary to use, so wrapping
    // between words cannot hide an overflow.
    const std::string unbroken(400, 'W');
    // 1e300 is a valid JSON number far beyond any integer type, so the program has to limit it
    // before turning it into minutes or a bar length. A null remaining time and empty texts test
    // the opposite end, where views may have nothing to show.
    return {
        {"ordinary route", runningSnapshot()},
        {"long status, mode and distance", runningWith({{"status", longStatus},
                                                        {"mode", longMode},
                                                        {"distance", longDistance},
                                                        {"remaining", 1e300}})},
        {"long texts without a break", runningWith({{"status", unbroken},
                                                    {"mode", unbroken},
                                                    {"distance", unbroken},
                                                    {"remaining", 86400}})},
        {"long accented texts", runningWith({{"status", repeated("Überführung Straße Ça ", 20)},
                                             {"mode", repeated("Fußweg ", 40)}})},
        {"empty texts",
         runningWith({{"status", ""}, {"mode", ""}, {"distance", ""}, {"remaining", nullptr}})},
        {"largest remaining time", runningWith({{"remaining", 1e300}, {"progress", 1e300}})},
        {"long status without a route", runningWith({{"status", longStatus}, {"hasRoute", false}})},
        {"line breaks and other scripts in one-line texts",
         runningWith({{"status", "First line\nSecond line " + repeated("مسار النهر ", 10)},
                      {"mode", "徒歩\r\n🚶 " + repeated("川沿いの道 ", 10)},
                      {"distance", "2.40\u2028km"}})},
        {"paused route",
         runningWith({{"routeState", "paused"}, {"status", longStatus}, {"remaining", 3725.5}})},
        {"never reported",
         json::parse(R"({"updatedAt":-63114076800,"status":"Open Quellin","routeState":"ready",)"
                     R"("hasRoute":false,"distance":"","mode":"Walk","progress":0,)"
                     R"("appearance":"system"})")},
    };
}

// Width and height in points by family name. The name is also the value passed with --device, so
// it must be one that the launcher accepts.
struct DeviceSizes {
    const char* name;
    std::map<std::string, std::pair<double, double>> sizes;
};

// Each row needs all five families: the tests look sizes up with at(), which throws for a family
// that is missing.
const DeviceSizes kDevices[] = {
    {"6.1-inch",
     {{"systemSmall", {158, 158}},
      {"systemMedium", {338, 158}},
      {"accessoryCircular", {72, 72}},
      {"accessoryRectangular", {160, 72}},
      {"accessoryInline", {234, 26}}}},
    {"6.7-inch",
     {{"systemSmall", {170, 170}},
      {"systemMedium", {364, 170}},
      {"accessoryCircular", {76, 76}},
      {"accessoryRectangular", {172, 76}},
      {"accessoryInline", {257, 26}}}},
    {"4.7-inch",
     {{"systemSmall", {148, 148}},
      {"systemMedium", {321, 148}},
      {"accessoryCircular", {68, 68}},
      {"accessoryRectangular", {153, 68}},
      {"accessoryInline", {225, 26}}}},
};

/// Everything one laid-out family must satisfy; `where` names the case in failures.
void expectOrderly(const json& document, double width, double height, const std::string& where) {
    const std::string family = document.at("family");
    // Family names beginning with "system" are the home screen's; the accessory families get no
    // inset and may use their full size.
    const bool home = family.rfind("system", 0) == 0;
    const bool oneLineFamily = family == "accessoryInline";
    const std::vector<DrawnText> texts = drawnTexts(document.at("tree"));
    // An ASSERT in a helper returns from the helper only, so the caller still goes on to the next
    // document.
    ASSERT_FALSE(texts.empty()) << where;
    // Points of slack for rounding in the laid-out frames, used for the edges and for the overlaps
    // alike.
    constexpr double tolerance = 0.01;
    // The home screen keeps its content inside the platform's margins.
    const double inset = home ? kHomeContentMargin : 0;

    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& text = texts[i];
        const Frame f = text.frame();
        const std::string what =
            where + ", " + family + " text \"" + text.drawn.substr(0, 40) + "\" " + f.describe();
        // The four edges are checked one by one so that a failure tells which side was crossed.
        // For an accessoryCircular of 72 by 72 the allowed range is 0 to 72 both ways; home
        // families lose the margin on each side.
        EXPECT_GE(f.x, inset - tolerance) << what;
        EXPECT_GE(f.y, inset - tolerance) << what;
        EXPECT_LE(f.maxX(), width - inset + tolerance) << what;
        EXPECT_LE(f.maxY(), height - inset + tolerance) << what;
        EXPECT_LE(text.scale, 1.0) << what;
        // A text may shrink only if it declares a minimum scale, and then no further than that;
        // the 1e-9 absorbs floating-point error. Without one the scale must be exactly 1.
        if (text.minimumScale) {
            EXPECT_GE(text.scale, *text.minimumScale - 1e-9) << what;
        } else {
            EXPECT_EQ(text.scale, 1.0) << what << ": shrunk without a minimum scale factor";
        }
        if (text.drawn != text.source) {
            // A cut keeps the beginning of the text and says so with "…".
            EXPECT_TRUE(endsWith(text.drawn, kEllipsis)) << what;
            // The ellipsis is removed by its length in bytes, and the rest must match the source
            // from position 0. "Crossing th…" leaves "Crossing th", which begins "Crossing the old
            // harbour bridge"; a text cut in the middle or at its start would fail.
            const std::string kept = text.drawn.substr(0, text.drawn.size() - kEllipsis.size());
            EXPECT_EQ(text.source.rfind(kept, 0), 0u)
                << what << ": not a beginning of \"" << text.source << "\"";
        }
        // A text counts as one line for any of three reasons: its family has a single line, it is
        // a label, or its own limit is 1. The threshold of 100 is in bytes, not characters;
        // shorter texts may fit whole, so nothing is demanded of them.
        const bool oneLine = oneLineFamily || text.isLabel || text.lineLimit == 1;
        if (oneLine && text.source.size() >= 100) {
            EXPECT_TRUE(endsWith(text.drawn, kEllipsis))
                << what << ": a long one-line text must be cut";
            // Needed beside the check for the ellipsis: the whole source with "…" added after it
            // would end correctly and pass as a beginning of itself.
            EXPECT_LT(text.drawn.size(), text.source.size()) << what;
        }
        // Starting at i + 1 compares each pair once and never a text with itself. The tolerance
        // lets frames touch.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(f.overlaps(texts[j].frame(), tolerance))
                << what << " overlaps \"" << texts[j].drawn.substr(0, 40) << "\" "
                << texts[j].frame().describe();
        }
    }
    if (home) {
        // Spacers push the header symbol, the remaining time and the links to the trailing
        // margin however the texts before them were shrunk or cut.
        const double trailing = width - inset;
        const json& root = document.at("tree");
        // The pointers refer into `document`, which outlives them. The remaining time is
        // recognised by its ending; " left" is five characters long, so a size above 5 means that
        // something stands before it.
        std::vector<std::pair<std::string, const json*>> edgeViews{
            {"header symbol", findNode(root, symbolNamed("location.north.fill"))},
            {"Routes link", findNode(root, linkTo("quellin://routes"))},
            {"remaining time", findNode(root, [](const json& node) {
                 const std::string text = node.value("text", "");
                 return node.at("type") == "Text" && text.size() > 5 && text.ends_with(" left");
             })}};
        // The header symbol is required in both home families and the Routes link in the medium
        // one.
        ASSERT_NE(edgeViews.front().second, nullptr) << where << ", " << family;
        if (family == "systemMedium") {
            ASSERT_NE(edgeViews[1].second, nullptr) << where;
        }
        for (const auto& [name, node] : edgeViews) {
            // Views that may be absent are skipped, such as the remaining time when the snapshot
            // has none.
            if (node == nullptr) continue;
            EXPECT_NEAR(frameOf(*node).maxX(), trailing, 0.05)
                << where << ", " << family << " " << name;
        }
    }
    // Symbols and the progress bar stay inside too.
    std::vector<const json*> others;
    // A std::function rather than a plain lambda, because it calls itself to walk down the tree.
    const std::function<void(const json&)> collect = [&](const json& node) {
        if (node.at("type") == "Image" || node.at("type") == "ProgressView")
            others.push_back(&node);
        for (const json& child : childrenOf(node)) collect(child);
    };
    collect(document.at("tree"));
    for (const json* node : others) {
        const Frame f = frameOf(*node);
        const std::string what =
            where + ", " + family + " " + node->at("type").get<std::string>() + " " + f.describe();
        // The same limits as for texts, but in one check, since the message already holds the
        // whole frame.
        EXPECT_TRUE(f.x >= inset - tolerance && f.y >= inset - tolerance &&
                    f.maxX() <= width - inset + tolerance && f.maxY() <= height - inset + tolerance)
            << what;
    }
}

class Stress : public DrawnWidget {};

TEST_F(Stress, TextsStayInsideApartAndLegibleInEveryFamily) {
    // Ten cases, two times, two schemes and three phones make 120 layouts, each of five families.
    for (const StressCase& c : stressCases()) {
        // Written once for each case. Fresh and stale differ only in the time handed to the
        // launcher, never in the stored snapshot.
        ASSERT_TRUE(write(c.snapshot)) << c.name;
        for (const char* now : {kFreshNow, kStaleNow}) {
            for (const char* scheme : {"light", "dark"}) {
                for (const DeviceSizes& device : kDevices) {
                    const json documents =
                        tree("all", {"--scheme", scheme, "--device", device.name}, now);
                    ASSERT_TRUE(documents.is_array()) << c.name;
                    // Collecting the names shows whether a family was left out: the loop over the
                    // documents alone would pass on an empty array.
                    std::set<std::string> seen;
                    for (const json& document : documents) {
                        const std::string family = document.at("family");
                        seen.insert(family);
                        // A family without a size in the table throws here instead of going
                        // unchecked.
                        const auto [width, height] = device.sizes.at(family);
                        expectOrderly(document, width, height,
                                      std::string(c.name) + " at " + now + ", " + scheme + ", " +
                                          device.name);
                    }
                    EXPECT_EQ(seen.size(), 5u) << c.name;
                }
            }
        }
    }
}

// The remaining time stops at 1440 minutes, that is 86400 seconds or one day, so 1e300 must read
// "1440:00 left". The long mode competes with it for room.
TEST_F(Stress, LargestRemainingTimeIsShownWhole) {
    ASSERT_TRUE(write(runningWith(
        {{"remaining", 1e300}, {"mode", repeated("Wheelchair-accessible walk ", 12)}})));
    for (const char* now : {kFreshNow, kStaleNow}) {
        const json laidOut = tree("systemMedium", {}, now);
        const std::vector<DrawnText> texts = drawnTexts(laidOut);
        // The search goes by the source text and the check by the drawn one. A wrong limit
        // therefore fails as a text not found, a cut as a difference between the two.
        const auto remaining = std::find_if(texts.begin(), texts.end(), [](const DrawnText& t) {
            return t.source == "1440:00 left";
        });
        ASSERT_NE(remaining, texts.end()) << now;
        EXPECT_EQ(remaining->drawn, "1440:00 left")
            << now << ": the short text keeps its room, the long one gives way";
    }
}

TEST_F(Stress, SmallFamilyWithARouteFitsItsSquare) {
    ASSERT_TRUE(write(runningSnapshot()));
    // For a single family the result is used directly as the root node, whereas "all" gives an
    // array whose documents hold theirs under "tree". No phone is named, and the 158 below is the
    // small square of the 6.1-inch row.
    const json laidOut = tree("systemSmall");
    const Frame content = frameOf(laidOut);
    EXPECT_GE(content.y, kHomeContentMargin - 0.01) << content.describe();
    EXPECT_LE(content.maxY(), 158 - kHomeContentMargin + 0.01) << content.describe();
    // Nothing needed to shrink: the square has room for the whole route.
    for (const DrawnText& text : drawnTexts(laidOut)) {
        // Both checks are needed: a text can be shrunk without losing a word, or cut at full size.
        EXPECT_EQ(text.drawn, text.source);
        EXPECT_EQ(text.scale, 1.0) << text.drawn;
    }
}

TEST_F(Stress, MediumContentFitsItsContentArea) {
    ASSERT_TRUE(write(runningSnapshot()));
    for (const DeviceSizes& device : kDevices) {
        const json laidOut = tree("systemMedium", {"--device", device.name});
        const Frame content = frameOf(laidOut);
        // The second of the pair is the height: 158, 170 or 148 points depending on the phone.
        const double height = device.sizes.at("systemMedium").second;
        EXPECT_GE(content.y, kHomeContentMargin - 0.01) << device.name << " " << content.describe();
        EXPECT_LE(content.maxY(), height - kHomeContentMargin + 0.01)
            << device.name << " " << content.describe();
        // Giving way means shrinking within the limits, never cutting the ordinary route's words.
        for (const DrawnText& text : drawnTexts(laidOut)) {
            EXPECT_EQ(text.drawn, text.source) << device.name;
        }
    }
}

/// True when the pixel at (x, y) of a picture at `scale` lies within `band` points of its edge.
bool inBand(int x, int y, int width, int height, int scale, double band) {
    // The band is in points and the coordinates in pixels, hence the product. With a band of 12,
    // scale 1 and a width of 158, columns 0 to 11 and 146 to 157 lie in it.
    const double limit = band * scale;
    return x < limit || y < limit || x >= width - limit || y >= height - limit;
}

TEST_F(Stress, PicturesInEveryModeStayInsideTheOutlineAndTheMargins) {
    for (const StressCase& c : stressCases()) {
        ASSERT_TRUE(write(c.snapshot)) << c.name;
        for (const char* now : {kFreshNow, kStaleNow}) {
            for (const char* scheme : {"light", "dark"}) {
                for (const char* mode : {"fullColor", "vibrant", "accented"}) {
                    const std::string where =
                        std::string(c.name) + " at " + now + ", " + scheme + ", " + mode;
                    const fs::path folder = scratch.path() / "pictures";
                    // Pictures from the previous round are removed first; otherwise a render that
                    // wrote nothing could be judged by old files.
                    fs::remove_all(folder);
                    // At scale 1 a pixel is a point, so the picture's size can be compared
                    // directly with the family's declared size.
                    const ProcessResult result = host(
                        {"render", "--family", "all", "--format", "png", "--out", folder.string(),
                         "--scale", "1", "--scheme", scheme, "--rendering-mode", mode},
                        now);
                    ASSERT_EQ(result.exitStatus, 0) << where << ": " << result.standardError;
                    for (const Family& family : declaredFamilies()) {
                        const auto image =
                            PngImage::read(folder / (std::string(family.name) + ".png"));
                        // The size checks and the pixel loops use the picture, so a missing or
                        // unreadable file has to stop the test here.
                        ASSERT_TRUE(image) << where << ", " << family.name;
                        ASSERT_EQ(image->width(), family.width) << where << ", " << family.name;
                        ASSERT_EQ(image->height(), family.height) << where << ", " << family.name;
                        // Accented, the home screen's backdrop fills the outline evenly (its edge
                        // pixels, partly covered, are the outline's); vibrant, nothing does.
                        const bool onBackdrop =
                            family.onHomeScreen && std::string(mode) == "accented";
                        // The sample comes from the middle column of the third row: past the
                        // outermost edge pixels, yet near the top where content should not reach.
                        // It is used only for accented home screen families.
                        const Rgba backdrop = image->pixel(image->width() / 2, 2);
                        // Pixels are counted and judged once per picture, so a bad drawing gives
                        // one message with a number instead of thousands of failures.
                        int outside = 0, inMargin = 0, coloured = 0;
                        for (int y = 0; y < image->height(); ++y) {
                            for (int x = 0; x < image->width(); ++x) {
                                const Rgba& p = image->pixel(x, y);
                                // Fully transparent pixels show nothing, so none of the three
                                // counts includes them.
                                if (p.alpha == 0) continue;
                                // A pixel whose centre lies within its half-diagonal of the outline
                                // is partly inside.
                                if (depthInside(family, x + 0.5, y + 0.5) < -0.75) ++outside;
                                // Without the background the margins show what spilled into them.
                                if (family.onHomeScreen && std::string(mode) != "fullColor" &&
                                    inBand(x, y, image->width(), image->height(), 1,
                                           kHomeContentMargin - 4) &&
                                    !(onBackdrop && (p.alpha < 255 || p.near(backdrop, 1)))) {
                                    // In vibrant mode any visible pixel in the band counts. On the
                                    // accented backdrop a pixel counts only if it is opaque and
                                    // differs from the sample by more than 1. The band is 4 points
                                    // narrower than the margin, so marks reaching that far into it
                                    // are tolerated.
                                    ++inMargin;
                                }
                                // Vibrant pictures must be grey. Pixels with alpha below 8 are too
                                // faint to judge by colour, and a difference of 2 between the
                                // channels is allowed.
                                if (std::string(mode) == "vibrant" && p.alpha >= 8 && !p.isGrey(2))
                                    ++coloured;
                            }
                        }
                        EXPECT_EQ(outside, 0)
                            << where << ", " << family.name << ": pixels outside the outline";
                        EXPECT_EQ(inMargin, 0)
                            << where << ", " << family.name << ": pixels in the margins";
                        EXPECT_EQ(coloured, 0)
                            << where << ", " << family.name << ": coloured pixels in vibrant mode";
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace drawing_tests
