// Long texts are shaped only as far as they can show: each answer is the one shaping the whole
// text gives, in every script and room, and a widget with a text longer than it lays out as
// if every text had been shaped to its end.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "QuellinWidgets/platform/ui/ResolvedStyle.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/LayoutEngine.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"

namespace {

using namespace ui;
using widgetkit::WidgetFamily;

// For frames and sizes only. Drawn texts, scales and missing glyph counts are compared exactly.
constexpr double kTolerance = 1e-9;

// Appends whole pieces until the text has at least the given bytes, so it never ends inside a
// character but may run over. The 24-byte "Walk to the old harbour " asked for 300 bytes gives 13
// pieces, 312 bytes. The piece must not be empty, or the loop would not end.
std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
}

// A clusterBytes of 1 makes the check on where a beginning ends hold for any length. Texts that
// mix characters of different byte lengths, such as Arabic words with spaces, therefore leave it
// at 1.
struct LongText {
    const char* name;
    std::string text;
    const char* locale = "en_US";
    /// When every character as drawn takes this many bytes: where a beginning may end.
    std::size_t clusterBytes = 1;
};

// Long enough to be shaped in part, short enough that shaping them whole stays affordable.
std::vector<LongText> longTexts() {
    // One W with 80 combining accents of two bytes each is a single drawn character of 161 bytes.
    // This is why its text is asked for 16000 bytes: 2000 would hold only 13 such characters,
    // while 16000 gives 100.
    std::string marked = "W";
    for (int i = 0; i < 80; ++i) marked += "\u0301";
    // Three emoji of four bytes with two joiners of three bytes between them: 18 bytes drawn as
    // one character, which must not be cut at a joiner.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    return {
        {"no place to break", repeated("x", 2000)},
        {"words", repeated("Riverside loop to the harbour ", 2000)},
        {"a little past the first beginning", repeated("Walk to the old harbour ", 300)},
        {"Arabic words", repeated("مسار النهر إلى الميناء القديم ", 2000), "ar_EG"},
        {"Arabic joined without spaces", repeated("مسارالنهرإلىالميناء", 2000), "ar_EG", 2},
        {"Thai without spaces", repeated("เส้นทางริมแม่น้ำไปท่าเรือเก่า", 2000), "th_TH"},
        {"Han without spaces", repeated("沿河步道到旧港口的路线", 2000), "zh_CN", 3},
        {"emoji ZWJ sequences", repeated(family, 2000), "en_US", family.size()},
        {"flags", repeated("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2000), "en_US", 8},
        {"clusters of 80 combining marks", repeated(marked, 16000), "en_US", marked.size()},
        {"mixed directions and scripts", repeated("Walk 🚶 مسار 川沿いの道 ", 2000)},
        {"zero-width spaces", repeated("ab\u200B", 2000)},
        {"invisible controls", repeated("ab\x01\x02", 2000)},
        {"hard line breaks", repeated("A short line\n", 2000)},
        {"one long space run", "a" + std::string(2000, ' ') + "b"},
    };
}

// The arguments of one fitText call. An empty width, maxLines or height means that no limit is
// given, which differs from a height of 0: that offers a height with no room in it. A minimumScale
// of 1 forbids shrinking.
struct Room {
    const char* name;
    TextAttributes attributes;
    std::optional<double> width;
    std::optional<int> maxLines;
    double minimumScale;
    std::optional<double> height;
};

TEST(TextFitting, ALongTextFitsAsWhenShapedWhole) {
    TextAttributes tracked{Font::caption()};
    tracked.tracking = 1.5;
    tracked.monospacedDigit = true;
    TextAttributes squeezed{Font::headline()};
    // Tracking below zero draws characters closer together, so more of the text fits the same
    // width and must be shaped.
    squeezed.tracking = -0.6;
    TextAttributes largest{Font::caption()};
    largest.textSize = DynamicTypeSize::accessibility5;
    // Only the last two rooms are open along a side, one in width and one in height. Rooms that
    // give no height but do limit the lines are bounded by that limit, so their answers must match
    // the whole text's in full.
    const Room rooms[] = {
        {"a small widget's title", {Font::headline()}, 126, 1, 0.75, std::nullopt},
        {"a wide line down to half size", {Font::caption2()}, 306, 1, 0.5, std::nullopt},
        {"one line offered no height", {Font::caption()}, 160, 1, 1, 0.0},
        {"two wrapped lines", {Font::caption()}, 160, 2, 1, 33.0},
        {"three wrapped lines shrinking", {Font::body()}, 126, 3, 0.8, 60.0},
        {"two lines at accessibility5", largest, 160, 2, 1, std::nullopt},
        {"tracking and tabular digits", tracked, 200, 1, 0.8, std::nullopt},
        {"negative tracking", squeezed, 126, 1, 0.7, std::nullopt},
        {"its ideal width", {Font::caption()}, std::nullopt, 1, 0.8, 16.0},
        {"its ideal height", {Font::caption()}, 160, std::nullopt, 1, std::nullopt},
    };
    // Wider than every width the rooms give, so it matters along the open sides. Only fitText
    // receives it.
    const Size mostRoom{338, 354};
    for (const LongText& t : longTexts()) {
        const FontSession fonts = FontLibrary::shared().session(t.locale);
        for (const Room& r : rooms) {
            const TextFit fit = fitText(fonts, t.text, r.attributes, r.width, r.maxLines,
                                        r.minimumScale, r.height, mostRoom);
            // The reference answer takes the same arguments except mostRoom, so it has nothing to
            // tell it to stop early.
            const TextFit whole = detail::fitWholeText(fonts, t.text, r.attributes, r.width,
                                                       r.maxLines, r.minimumScale, r.height);
            const std::string name = std::string(t.name) + ", " + r.name;
            const bool openWidth = !r.width;
            // With no width either, the room counts as open in width and not in height.
            const bool openHeight = r.width && !r.maxLines && !r.height;
            // The one case where the answers may differ: the whole text is larger than mostRoom
            // along the open side, and fitText stopped before its end. If both drew the same text,
            // the strict comparison below applies even when it is larger than mostRoom.
            if (((openWidth && whole.size.width > mostRoom.width) ||
                 (openHeight && whole.size.height > mostRoom.height)) &&
                fit.drawnText != whole.drawnText) {
                // Longer than any room along the open side: shaped until that was plain.
                EXPECT_GT(openWidth ? fit.size.width : fit.size.height,
                          openWidth ? mostRoom.width : mostRoom.height)
                    << name;
                EXPECT_LT(fit.drawnText.size(), whole.drawnText.size()) << name;
                // Comparing only the first bytes of the whole text shows that the shortened one is
                // a plain prefix, with no ellipsis or other ending added.
                EXPECT_EQ(whole.drawnText.compare(0, fit.drawnText.size(), fit.drawnText), 0)
                    << name << ": a beginning of the text";
                // For the flags, a beginning may end after 8 or 16 bytes but not after 12, which
                // would split a pair of regional indicators.
                EXPECT_EQ(fit.drawnText.size() % t.clusterBytes, 0u)
                    << name << ": ends between two characters as drawn";
                EXPECT_EQ(fit.scale, whole.scale) << name;
                continue;
            }
            EXPECT_EQ(fit.drawnText, whole.drawnText) << name;
            EXPECT_EQ(fit.scale, whole.scale) << name;
            EXPECT_NEAR(fit.size.width, whole.size.width, kTolerance) << name;
            EXPECT_NEAR(fit.size.height, whole.size.height, kTolerance) << name;
            EXPECT_EQ(fit.missingGlyphs, whole.missingGlyphs) << name;
        }
    }
}

TEST(TextFitting, AlongAnOpenSideATextFarLongerThanAnyRoomIsShapedOnlyInPart) {
    const FontSession fonts = FontLibrary::shared().session("en_US");
    // The width is much larger than in the test above, so stopping early has to work for a
    // generous limit too.
    const Size mostRoom{2000, 354};
    const std::string text(16000, 'x');
    const TextFit wide =
        fitText(fonts, text, {Font::caption()}, std::nullopt, 1, 1, std::nullopt, mostRoom);
    // The text has no spaces, so wrapping at 160 has to break inside the run of letters to make it
    // tall.
    const TextFit tall =
        fitText(fonts, text, {Font::caption()}, 160, std::nullopt, 1, std::nullopt, mostRoom);
    for (const auto& [name, fit, length, room] :
         {std::tuple{"ideal width", wide, wide.size.width, mostRoom.width},
          std::tuple{"ideal height", tall, tall.size.height, mostRoom.height}}) {
        EXPECT_GT(length, room) << name;
        // At most 3999 of the 16000 bytes may be shaped into the answer. Without this bound,
        // shaping everything would also pass the check on length.
        EXPECT_LT(fit.drawnText.size(), text.size() / 4) << name;
        EXPECT_EQ(fit.drawnText, text.substr(0, fit.drawnText.size())) << name;
    }
}

// Two laid-out trees agree in every frame and text.
void expectSameLayout(const LayoutNode& bounded, const LayoutNode& whole, const std::string& name) {
    EXPECT_NEAR(bounded.frame.x, whole.frame.x, kTolerance) << name;
    EXPECT_NEAR(bounded.frame.y, whole.frame.y, kTolerance) << name;
    EXPECT_NEAR(bounded.frame.width, whole.frame.width, kTolerance) << name;
    EXPECT_NEAR(bounded.frame.height, whole.frame.height, kTolerance) << name;
    EXPECT_EQ(bounded.drawnText, whole.drawnText) << name;
    EXPECT_EQ(bounded.scale, whole.scale) << name;
    EXPECT_EQ(bounded.missingGlyphs, whole.missingGlyphs) << name;
    // Stops this call before the loop could index children that the other tree lacks. The callers
    // further up still go on to compare the remaining siblings.
    ASSERT_EQ(bounded.children.size(), whole.children.size()) << name;
    for (std::size_t i = 0; i < bounded.children.size(); ++i) {
        // The name grows into a path, so a failure ending in "/1/0" is about the first child of
        // the root's second child.
        expectSameLayout(bounded.children[i], whole.children[i], name + "/" + std::to_string(i));
    }
}

// The status is put into two fields of the snapshot, so a long text reaches the widget through
// both of them.
QuellinWidgetSnapshot runningWithStatus(const std::string& status) {
    return QuellinWidgetSnapshot{foundation::Date{787500000},
                                 status,
                                 "running",
                                 true,
                                 "2.40 km",
                                 status,
                                 0.35,
                                 900.0,
                                 "system"};
}

TEST(TextFitting, AWidgetWithATextLongerThanItLaysOutAsWhenEveryTextIsShapedWhole) {
    // 39 pieces of 39 bytes, 1521 bytes in all.
    const std::string longNote = repeated("Choose your next stop and plan a route ", 1500);
    // The same long note appears twice under different rules: once free to wrap over any number of
    // lines above a spacer, and once in a row limited to one line, where it competes with the time
    // for width.
    const View noteStack = VStack(
        HorizontalAlignment::leading, 6,
        {Text(Verbatim{"Plan a route"}).font(Font::headline()).lineLimit(1),
         Text(Verbatim{longNote}).font(Font::caption()), Spacer(0),
         HStack(VerticalAlignment::center, 3, {Text(Verbatim{longNote}), Text(Verbatim{"2:00 PM"})})
             .font(Font::caption2())
             .lineLimit(1)});
    const WidgetFamily families[] = {WidgetFamily::accessoryRectangular,
                                     WidgetFamily::accessoryInline, WidgetFamily::systemSmall,
                                     WidgetFamily::systemMedium, WidgetFamily::systemLarge};
    // Picked by position: the text without breaks, the words and the mixed scripts. Inserting an
    // entry earlier in longTexts changes which ones are tested here without any error.
    for (const LongText& t : {longTexts()[0], longTexts()[1], longTexts()[10]}) {
        for (const DynamicTypeSize size :
             {DynamicTypeSize::large, DynamicTypeSize::accessibility5}) {
            for (const WidgetFamily family : families) {
                EnvironmentValues environment;
                environment.widgetFamily = family;
                environment.locale = t.locale;
                environment.dynamicTypeSize = size;
                const TextResolver texts(environment);
                const WidgetCanvas canvas =
                    widgetkit::canvasFor(family, widgetkit::DeviceProfile::defaultProfile());
                std::vector<std::pair<std::string, View>> roots;
                {
                    // body() runs while this scope is alive. The finished view is kept in roots
                    // and laid out after the scope has ended.
                    const EnvironmentScope scope(environment);
                    const QuellinEntry entry{foundation::Date{787500010},
                                             runningWithStatus(t.text)};
                    roots.emplace_back("the widget", QuellinWidgetView(entry).body());
                }
                roots.emplace_back("a note without a line limit", noteStack);
                for (const auto& [what, root] : roots) {
                    const std::string name =
                        std::string(t.name) + ", " + what + ", " +
                        std::string(contract::widgetFamilyNames.nameOf(family)) + ", " +
                        std::string(dynamicTypeSizeNames.nameOf(size));
                    const FontSession fonts = FontLibrary::shared().session(t.locale);
                    ResolvedStyle base;
                    base.textSize = size;
                    // Set on the base style, so even the note that sets no limit of its own starts
                    // from one line on such a canvas.
                    if (canvas.isSingleLine) base.lineLimit = 1;
                    const ProposedSize proposal{canvas.contentRect().width,
                                                canvas.contentRect().height};
                    // The two engines differ only in the canvas size. Given it, an engine can tell
                    // how much of a text could show; without it, texts are shaped to their end.
                    LayoutEngine bounded(fonts, texts, canvas.size());
                    LayoutEngine whole(fonts, texts);
                    expectSameLayout(bounded.layout(root, proposal, base, std::nullopt),
                                     whole.layout(root, proposal, base, std::nullopt), name);
                }
            }
        }
    }
}

}  // namespace
