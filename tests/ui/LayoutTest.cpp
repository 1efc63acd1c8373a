// Layout of small hand-built trees: stacks, spacers, absent children, text fitting, labels,
// links, progress bars, backgrounds, and the canvas of each family.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;
using testing_support::plainCanvas;
using testing_support::testTexts;

// Allows for rounding in floating-point sums of sizes and gaps, and is far below anything visible.
constexpr double kTolerance = 1e-6;

// Lays a tree out with the shared test texts, so the cases differ only in their view and canvas.
LayoutNode lay(const View& root, const WidgetCanvas& canvas) {
    return layoutWidget(root, canvas, testTexts());
}

// The size is compared first because the sizes are unsigned: subtracting a longer mark from a
// shorter text would wrap around. The comparison is by bytes, which is enough for a fixed mark at
// the end of a string.
bool endsWithEllipsis(const std::string& text) {
    const std::string mark = ellipsis;
    return text.size() >= mark.size() &&
           text.compare(text.size() - mark.size(), mark.size(), mark) == 0;
}

double midX(const Rect& r) {
    return r.x + r.width / 2;
}
double midY(const Rect& r) {
    return r.y + r.height / 2;
}

// Checks gaps, alignment and the stack's own size from three children of which the middle one is
// widest.
TEST(LayoutStacks, VerticalStackSpacesAndAlignsItsChildren) {
    struct Case {
        const char* name;
        HorizontalAlignment alignment;
        // Empty stands for the default spacing, which the cases expect to be 8.
        std::optional<double> spacing;
        double expectedGap;
    };
    const Case cases[] = {
        {"leading, spacing 10", HorizontalAlignment::leading, 10, 10},
        {"center, default spacing", HorizontalAlignment::center, std::nullopt, 8},
        {"trailing, spacing 0", HorizontalAlignment::trailing, 0, 0},
    };
    for (const Case& c : cases) {
        const View root =
            VStack(c.alignment, c.spacing,
                   {Image("map"), Text(Verbatim{"A wider line of text"}), Image("map")});
        const LayoutNode node = lay(root, plainCanvas(300, 200));
        // Asserted, since the next lines take references to the three children.
        ASSERT_EQ(node.children.size(), 3u) << c.name;
        const Rect& top = node.children[0].frame;
        const Rect& text = node.children[1].frame;
        const Rect& bottom = node.children[2].frame;
        EXPECT_NEAR(text.y, top.maxY() + c.expectedGap, kTolerance) << c.name;
        EXPECT_NEAR(bottom.y, text.maxY() + c.expectedGap, kTolerance) << c.name;
        // A precondition of the alignment checks: if the text weren't wider than the symbols, the
        // three alignments would give the same positions.
        EXPECT_GT(text.width, top.width) << c.name;
        // The stack is as wide as its widest child and doesn't spread over the 300 points offered.
        EXPECT_NEAR(node.frame.width, text.width, kTolerance) << c.name;
        switch (c.alignment) {
            case HorizontalAlignment::leading:
                EXPECT_NEAR(top.x, text.x, kTolerance) << c.name;
                break;
            case HorizontalAlignment::center:
                EXPECT_NEAR(midX(top), midX(text), kTolerance) << c.name;
                break;
            case HorizontalAlignment::trailing:
                EXPECT_NEAR(top.maxX(), text.maxX(), kTolerance) << c.name;
                break;
        }
        // A stack smaller than the room it is offered is centred in it.
        EXPECT_NEAR(midX(node.frame), 150, kTolerance) << c.name;
        EXPECT_NEAR(midY(node.frame), 100, kTolerance) << c.name;
    }
}

// The row's counterpart of the test above. Its two texts differ in font, so their heights differ
// and the vertical alignments can be told apart.
TEST(LayoutStacks, HorizontalStackSpacesAndAlignsItsChildren) {
    struct Case {
        const char* name;
        VerticalAlignment alignment;
        std::optional<double> spacing;
        double expectedGap;
    };
    const Case cases[] = {
        {"top, spacing 3", VerticalAlignment::top, 3, 3},
        {"center, default spacing", VerticalAlignment::center, std::nullopt, 8},
        {"bottom, spacing 12", VerticalAlignment::bottom, 12, 12},
    };
    for (const Case& c : cases) {
        const View root = HStack(c.alignment, c.spacing,
                                 {Text(Verbatim{"Tall"}).font(Font::headline()),
                                  Text(Verbatim{"short"}).font(Font::caption2())});
        const LayoutNode node = lay(root, plainCanvas(300, 100));
        ASSERT_EQ(node.children.size(), 2u) << c.name;
        const Rect& tall = node.children[0].frame;
        const Rect& small = node.children[1].frame;
        EXPECT_NEAR(small.x, tall.maxX() + c.expectedGap, kTolerance) << c.name;
        // With line heights of 22 and 13 the smaller text starts level with the taller one for
        // top, 4.5 lower for center and 9 lower for bottom.
        EXPECT_NEAR(tall.height, 22, kTolerance) << c.name;
        EXPECT_NEAR(small.height, 13, kTolerance) << c.name;
        switch (c.alignment) {
            case VerticalAlignment::top:
                EXPECT_NEAR(small.y, tall.y, kTolerance) << c.name;
                break;
            case VerticalAlignment::center:
                EXPECT_NEAR(midY(small), midY(tall), kTolerance) << c.name;
                break;
            case VerticalAlignment::bottom:
                EXPECT_NEAR(small.maxY(), tall.maxY(), kTolerance) << c.name;
                break;
        }
    }
}

// A spacer takes the room its neighbours leave, along the axis of the stack that holds it:
// widthwise in the row, heightwise in the column.
TEST(LayoutStacks, SpacersPushContentToTheEdges) {
    // The margin of 16 leaves content from 16 to 184 across and from 16 to 134 down, that is 168
    // by 118.
    const WidgetCanvas canvas = plainCanvas(200, 150, 16);
    const LayoutNode row = lay(HStack(VerticalAlignment::center, std::nullopt,
                                      {Text(Verbatim{"A"}), Spacer(), Text(Verbatim{"B"})}),
                               canvas);
    ASSERT_EQ(row.children.size(), 3u);
    EXPECT_NEAR(row.children[0].frame.x, 16, kTolerance);
    EXPECT_NEAR(row.children[2].frame.maxX(), 184, kTolerance);
    EXPECT_NEAR(row.frame.width, 168, kTolerance);

    const LayoutNode column =
        lay(VStack(HorizontalAlignment::leading, 6,
                   {Text(Verbatim{"Top"}), Spacer(0), Text(Verbatim{"Bottom"})}),
            canvas);
    ASSERT_EQ(column.children.size(), 3u);
    EXPECT_NEAR(column.children[0].frame.y, 16, kTolerance);
    EXPECT_NEAR(column.children[2].frame.maxY(), 134, kTolerance);
    // The spacer counts as a child, so there is a gap of 6 on each side of it: 118 less two lines
    // of 22 and two gaps of 6 leaves 62.
    EXPECT_NEAR(column.children[1].frame.height, 118 - 2 * 22 - 2 * 6, kTolerance);
}

// A spacer's minimum is set aside before a long text gets its room, so the text is cut and the
// spacer isn't squeezed.
TEST(LayoutStacks, SpacerNeverShorterThanItsMinimum) {
    struct Case {
        const char* name;
        std::optional<double> minLength;
        double expectedMinimum;
    };
    // A spacer without a minimum keeps 8, while an explicit 0 lets it vanish.
    const Case cases[] = {
        {"minLength 30", 30, 30}, {"default minimum", std::nullopt, 8}, {"minLength 0", 0, 0}};
    const std::string longText =
        "A text far too long to leave any room beside it in this narrow row";
    for (const Case& c : cases) {
        // The stack's spacing is 0, so the distance between the texts is the spacer's alone. The
        // line limit of 1 makes the long text give up width by being cut instead of wrapping.
        const LayoutNode row = lay(HStack(VerticalAlignment::center, 0,
                                          {Text(Verbatim{longText}).lineLimit(1),
                                           Spacer(c.minLength), Text(Verbatim{"end"})}),
                                   plainCanvas(200, 40));
        ASSERT_EQ(row.children.size(), 3u) << c.name;
        EXPECT_NEAR(row.children[1].frame.width, c.expectedMinimum, kTolerance) << c.name;
        EXPECT_LE(row.frame.width, 200 + kTolerance) << c.name;
        // Asserted because the next line dereferences it.
        ASSERT_TRUE(row.children[0].drawnText) << c.name;
        EXPECT_TRUE(endsWithEllipsis(*row.children[0].drawnText)) << c.name;
        // The short text keeps its full size: the long one gives way.
        EXPECT_EQ(row.children[2].drawnText, std::optional<std::string>("end")) << c.name;
    }
}

TEST(LayoutStacks, AbsentChildTakesNoRoomAndAddsNoSpacing) {
    // An empty optional among the children stands for a conditional view whose condition is false.
    const std::optional<View> absent;
    const LayoutNode with = lay(VStack(HorizontalAlignment::leading, 6,
                                       {Text(Verbatim{"First"}), absent, Text(Verbatim{"Second"})}),
                                plainCanvas(200, 200));
    const LayoutNode without = lay(VStack(HorizontalAlignment::leading, 6,
                                          {Text(Verbatim{"First"}), Text(Verbatim{"Second"})}),
                                   plainCanvas(200, 200));
    // The absent child leaves no node behind, so the second text has index 1 and not 2. Code that
    // pairs views with nodes by position depends on this.
    ASSERT_EQ(with.children.size(), 2u);
    EXPECT_NEAR(with.children[1].frame.y, with.children[0].frame.maxY() + 6, kTolerance);
    // The frames are compared exactly, since both stacks must go through the same arithmetic.
    EXPECT_EQ(with.frame, without.frame);
}

// A Group adds a node but no room of its own: its frame equals its single child's.
TEST(LayoutStacks, GroupWithOneChildTakesItsFrame) {
    const LayoutNode node = lay(Group({Text(Verbatim{"Inside"})}), plainCanvas(120, 60));
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.frame, node.children[0].frame);
    EXPECT_EQ(node.children[0].drawnText, std::optional<std::string>("Inside"));
}

// The text beside the bar is only one letter wide, so the bar's width can't come from its sibling:
// it takes the full width offered, 158 less two margins of 16, which is 126.
TEST(LayoutStacks, ProgressBarSpansItsStackAndIsFourPointsHigh) {
    const LayoutNode node =
        lay(VStack(HorizontalAlignment::leading, 6, {Text(Verbatim{"x"}), ProgressView(0.5, 1)}),
            plainCanvas(158, 158, 16));
    ASSERT_EQ(node.children.size(), 2u);
    EXPECT_NEAR(node.children[1].frame.width, 126, kTolerance);
    EXPECT_NEAR(node.children[1].frame.height, 4, kTolerance);
    EXPECT_NEAR(node.children[1].frame.x, 16, kTolerance);
}

// Fitting has an order: a text that is too wide shrinks first, down to its minimum scale, and is
// cut only if it still doesn't fit there.
TEST(LayoutText, ShrinksBeforeItIsCut) {
    const FontSession fonts = FontLibrary::shared().session();
    struct Case {
        const char* name;
        std::string text;
        double minimumScale;
        bool expectCut;
    };
    // Three outcomes: shrinking is enough; shrinking reaches its limit and the text is cut as
    // well; and a minimum of 1, which rules out shrinking and leaves only the cut.
    const Case cases[] = {
        {"slightly too long: shrinks only", "Riverside loop to the harbour", 0.6, false},
        {"far too long: shrinks to the minimum, then is cut",
         "Riverside loop to the old harbour and back along the canal towpath", 0.75, true},
        {"no scale factor: cut at full size", "Riverside loop to the old harbour", 1, true},
    };
    const double width = 180;
    for (const Case& c : cases) {
        const View root = Text(Verbatim{c.text})
                              .font(Font::headline())
                              .lineLimit(1)
                              .minimumScaleFactor(c.minimumScale);
        const LayoutNode node = lay(root, plainCanvas(width, 60));
        // Both values are dereferenced below, so a node without them must stop the test.
        ASSERT_TRUE(node.drawnText && node.scale) << c.name;
        EXPECT_LE(node.frame.width, width + kTolerance) << c.name;
        EXPECT_GE(*node.scale, c.minimumScale - kTolerance) << c.name;
        // The line height shrinks with the glyphs: at scale 0.75 a headline line is 16.5 high
        // instead of 22.
        EXPECT_NEAR(node.frame.height, 22 * *node.scale, kTolerance) << c.name;
        EXPECT_EQ(node.isCut, c.expectCut) << c.name << ": shrinking alone is no cut";
        if (c.expectCut) {
            EXPECT_TRUE(endsWithEllipsis(*node.drawnText)) << c.name << ": " << *node.drawnText;
            // A cut text must stand at its minimum scale; a larger one would mean it was cut
            // before shrinking was used up.
            EXPECT_NEAR(*node.scale, c.minimumScale, kTolerance) << c.name;
            // The sizes are in bytes and the ellipsis takes three in UTF-8, so staying below the
            // original size plus 3 means at least one byte of the text was dropped.
            EXPECT_LT(node.drawnText->size(), c.text.size() + 3) << c.name;
        } else {
            EXPECT_EQ(*node.drawnText, c.text) << c.name;
            EXPECT_LT(*node.scale, 1) << c.name;
            // The largest scale that fits: one step more would not.
            const TextAttributes attributes{Font::headline(), 0, false};
            // Measures the same text without a width limit at a scale 0.01 larger. That it
            // overflows shows the chosen scale is within a hundredth of the best one, and not
            // merely one that fits.
            const TextLayout larger(fonts, c.text, attributes, *node.scale + 0.01, std::nullopt);
            EXPECT_GT(larger.size().width, width) << c.name;
        }
    }
}

// The same fitting inside a stack, where the room comes from the canvas less its margins: 126
// points, ending at 142. There is height to spare for a second line, so the limit of 1 must hold
// by itself.
TEST(LayoutText, LongTitleStaysOnOneLine) {
    const std::string title = "Last: Riverside loop to the old harbour by the northern gate";
    const View root =
        VStack(HorizontalAlignment::leading, 6,
               {Text(Verbatim{title}).font(Font::headline()).lineLimit(1).minimumScaleFactor(0.75),
                Text(Verbatim{"below"})});
    const LayoutNode node = lay(root, plainCanvas(158, 158, 16));
    const LayoutNode& line = node.children[0];
    ASSERT_TRUE(line.scale && line.drawnText);
    EXPECT_NEAR(line.frame.height, 22 * *line.scale, kTolerance) << "one line high";
    EXPECT_GE(*line.scale, 0.75 - kTolerance);
    EXPECT_LE(line.frame.maxX(), 142 + kTolerance);
    EXPECT_TRUE(endsWithEllipsis(*line.drawnText)) << *line.drawnText;
}

// Without a limit the text grows downwards and stays whole; with one, the last permitted line ends
// in an ellipsis.
TEST(LayoutText, WrapsWithoutALineLimitAndKeepsTheLimitWhenGiven) {
    const std::string text = "Choose your next stop and plan a route to it in the app";
    struct Case {
        const char* name;
        std::optional<int> lineLimit;
        int minimumLines, maximumLines;
        bool expectCut;
    };
    // At 90 points wide the text needs at least three lines, so limits of 2 and 1 both have to
    // drop something. The upper bound of 10 only keeps the unlimited case reasonable.
    const Case cases[] = {{"no limit wraps", std::nullopt, 3, 10, false},
                          {"limit 2 keeps two lines", 2, 2, 2, true},
                          {"limit 1 keeps one line", 1, 1, 1, true}};
    for (const Case& c : cases) {
        View view = Text(LocalizedStringKey(text)).font(Font::caption());
        // Applied only when given, so the first case tests a view with no limit set and not one
        // with a very large limit.
        if (c.lineLimit) view = view.lineLimit(*c.lineLimit);
        const LayoutNode node = lay(view, plainCanvas(90, 300));
        // A caption line is 16 high, so the height divided by 16 is the number of lines.
        const double lines = node.frame.height / 16;
        // A whole number also shows that the text was wrapped or cut at full size, since a
        // shrunken line would leave a fraction.
        EXPECT_NEAR(lines, std::round(lines), kTolerance) << c.name;
        EXPECT_GE(lines, c.minimumLines) << c.name;
        EXPECT_LE(lines, c.maximumLines) << c.name;
        EXPECT_LE(node.frame.width, 90 + kTolerance) << c.name;
        ASSERT_TRUE(node.drawnText) << c.name;
        EXPECT_EQ(endsWithEllipsis(*node.drawnText), c.expectCut)
            << c.name << ": " << *node.drawnText;
        EXPECT_EQ(node.isCut, c.expectCut) << c.name;
    }
}

TEST(LayoutText, InheritsFontLineLimitAndScaleFromItsContainer) {
    const std::string longText = "Walk with a very long mode name · 2.40 kilometres";
    // The modifiers sit on the stack and the text has none, so whatever the text obeys below it
    // has inherited.
    const View root = HStack(VerticalAlignment::center, std::nullopt, {Text(Verbatim{longText})})
                          .font(Font::caption())
                          .lineLimit(1)
                          .minimumScaleFactor(0.8);
    const LayoutNode node = lay(root, plainCanvas(120, 50));
    const LayoutNode& text = node.children[0];
    ASSERT_TRUE(text.scale && text.drawnText);
    EXPECT_NEAR(*text.scale, 0.8, kTolerance);
    // The height shows two inherited values at once: 16 is the caption's line and 0.8 the minimum
    // scale, giving 12.8. The ellipsis below shows the third, the line limit.
    EXPECT_NEAR(text.frame.height, 16 * 0.8, kTolerance);
    EXPECT_TRUE(endsWithEllipsis(*text.drawnText));
}

TEST(LayoutText, OneLineCanvasKeepsTextsOnOneLine) {
    WidgetCanvas canvas = plainCanvas(120, 26);
    // The limit comes from the canvas here; the view sets none.
    canvas.isSingleLine = true;
    const LayoutNode node =
        lay(Text(Verbatim{"A status title that cannot fit on one line"}), canvas);
    ASSERT_TRUE(node.drawnText);
    // One body line of 22 at full size. No scale factor was given, so the text is cut without
    // shrinking.
    EXPECT_NEAR(node.frame.height, 22, kTolerance);
    EXPECT_TRUE(endsWithEllipsis(*node.drawnText));
}

// A hard break inside a one-line text ends what is drawn, and an ellipsis stands for the rest,
// however much width is left.
TEST(LayoutText, HardLineBreaksNeverMakeASecondLineInAOneLineText) {
    struct Case {
        const char* name;
        std::string text;
        std::string drawn;
    };
    // CR LF is a single break and leaves no stray character before the mark. A tab isn't a break
    // and is drawn as it stands. A break at the very end hides nothing, so it goes without an
    // ellipsis.
    const Case cases[] = {
        {"LF", "First line\nSecond line", "First line…"},
        {"CR LF", "First line\r\nSecond line", "First line…"},
        {"LINE SEPARATOR", "First line\u2028Second line", "First line…"},
        {"PARAGRAPH SEPARATOR", "First line\u2029Second line", "First line…"},
        {"VT", "First line\vSecond line", "First line…"},
        {"NEL", "First line\u0085Second line", "First line…"},
        {"tab stays inside the line", "First\tline", "First\tline"},
        {"trailing break drops without a mark", "First line\n", "First line"},
    };
    const Font linkFont = Font::caption().weight(Font::Weight::semibold);
    for (const Case& c : cases) {
        // The medium widget's bottom row under a title: the row's text has a line limit of 1, and
        // there is room to spare, so nothing may shrink.
        const View row = HStack(
            VerticalAlignment::center, std::nullopt,
            {Text(Verbatim{c.text}).font(Font::caption()).lineLimit(1), Spacer(4),
             Link(testing_support::url("quellin://map"), Label("Map", "map").font(linkFont))});
        // The title may shrink to 0.75 but has room enough, so a scale below 1 would mean the
        // break in the row's text had disturbed the layout around it.
        const View root = VStack(HorizontalAlignment::leading, 6,
                                 {Text(Verbatim{"Riverside loop"})
                                      .font(Font::headline())
                                      .lineLimit(1)
                                      .minimumScaleFactor(0.75),
                                  row});
        const LayoutNode node = lay(root, plainCanvas(338, 158, 16));
        // The second child of the stack is the row, and the row's first child is the text under
        // test.
        const LayoutNode& text = node.children[1].children[0];
        ASSERT_TRUE(text.drawnText) << c.name;
        EXPECT_EQ(*text.drawnText, c.drawn) << c.name;
        // Only a break that loses something visible is a cut; a trailing one is not.
        EXPECT_EQ(text.isCut, endsWithEllipsis(c.drawn)) << c.name;
        EXPECT_NEAR(text.frame.height, 16, kTolerance) << c.name << ": one caption line";
        // Cutting at a break must not be treated as a text too wide for its room, which would
        // shrink it.
        EXPECT_EQ(text.scale, 1) << c.name;
        EXPECT_EQ(node.children[0].scale, 1) << c.name << ": the title keeps its size";
        // Title, gap and caption line add up to 44; a second line in the row would make it 60.
        EXPECT_NEAR(node.frame.height, 22 + 6 + 16, kTolerance) << c.name;

        // On a one-line canvas, and as a label's title, the same holds.
        WidgetCanvas inlineCanvas = plainCanvas(234, 26);
        inlineCanvas.isSingleLine = true;
        // A label draws its title itself, so the text and its cut are read from the label's own
        // node and not from a child.
        const LayoutNode label = lay(Label(Verbatim{c.text}, "location.north.fill"), inlineCanvas);
        ASSERT_TRUE(label.drawnText) << c.name;
        EXPECT_EQ(*label.drawnText, c.drawn) << c.name << " as a label";
        EXPECT_EQ(label.isCut, endsWithEllipsis(c.drawn)) << c.name << " as a label";
        EXPECT_LE(label.frame.height, 26 + kTolerance) << c.name << " as a label";
    }
}

// Two of the three hard lines survive a limit of 2, although each is short enough for the row: the
// cut comes from counting lines and not from running out of width.
TEST(LayoutText, LineLimitAboveOneKeepsItsLinesWithoutAWidth) {
    const View root =
        HStack(VerticalAlignment::top, std::nullopt,
               {Text(Verbatim{"One\nTwo\nThree"}).font(Font::caption()).lineLimit(2)});
    const LayoutNode node = lay(root, plainCanvas(338, 158, 16));
    const LayoutNode& text = node.children[0];
    ASSERT_TRUE(text.drawnText);
    // The break between the kept lines stays in the drawn text, and the mark is joined to the last
    // kept line.
    EXPECT_EQ(*text.drawnText, "One\nTwo…");
    EXPECT_NEAR(text.frame.height, 2 * 16, kTolerance);
}

TEST(LayoutLinks, TrailingLinksAfterASpacerSitAtTheTrailingEdge) {
    const Font linkFont = Font::caption().weight(Font::Weight::semibold);
    // The spacer takes what the status text and the links leave over, which moves both links to
    // the right as a block.
    const View row = HStack(
        VerticalAlignment::center, std::nullopt,
        {Text(Verbatim{"Quick access"}).font(Font::caption()).lineLimit(1), Spacer(4),
         Link(testing_support::url("quellin://map"), Label("Map", "map").font(linkFont)),
         Link(
             testing_support::url("quellin://routes"),
             Label("Routes", "point.topleft.down.to.point.bottomright.curvepath").font(linkFont))});
    const LayoutNode node = lay(row, plainCanvas(338, 158, 16));
    ASSERT_EQ(node.children.size(), 4u);
    const LayoutNode& map = node.children[2];
    const LayoutNode& routes = node.children[3];
    // The right margin stands at 338 less 16, which is 322.
    EXPECT_NEAR(routes.frame.maxX(), 322, kTolerance);
    // The links are kept apart by the row's default spacing of 8, not by the spacer, which lies
    // before both of them.
    EXPECT_NEAR(routes.frame.x, map.frame.maxX() + 8, kTolerance);
    EXPECT_NEAR(node.children[0].frame.x, 16, kTolerance);
    // A link's node holds its label's node, with the label's title as drawn.
    ASSERT_EQ(map.children.size(), 1u);
    // The link adds no padding around its label, so a tap on any part of the label's frame is
    // within the link's.
    EXPECT_EQ(map.children[0].frame, map.frame);
    EXPECT_EQ(map.children[0].drawnText, std::optional<std::string>("Map"));
    EXPECT_EQ(routes.children[0].drawnText, std::optional<std::string>("Routes"));
}

// Measures a label against its title alone in the same font, so the difference is the width of the
// symbol and the gap.
TEST(LayoutLabels, SymbolThenTitleInOneRow) {
    const LayoutNode withSymbol =
        lay(Label("Routes", "map").font(Font::caption()), plainCanvas(200, 40));
    const LayoutNode titleOnly =
        lay(Text(LocalizedStringKey("Routes")).font(Font::caption()), plainCanvas(200, 40));
    // Both the symbol and the gap scale with the caption size of 12: 1.2 times gives 14.4 and 0.3
    // times gives 3.6, so the label is 18 wider than its title.
    const double symbol = 12 * 1.2;
    EXPECT_NEAR(withSymbol.frame.width, symbol + 12 * 0.3 + titleOnly.frame.width, kTolerance);
    EXPECT_NEAR(withSymbol.frame.height, 16, kTolerance);
    EXPECT_EQ(withSymbol.drawnText, std::optional<std::string>("Routes"));
    // A label is a leaf of the layout: the symbol and the title share its node, so a walk over
    // children finds nothing below it.
    EXPECT_TRUE(withSymbol.children.empty());
}

// Pins the line heights of 22, 16 and 13 that the other tests here use as plain numbers. If one
// changes, this test shows the cause and the others the consequences.
TEST(LayoutText, TextStyleLineHeights) {
    struct Case {
        const char* name;
        Font font;
        double lineHeight;
    };
    const Case cases[] = {{"headline", Font::headline(), 22},
                          {"body", Font::body(), 22},
                          {"caption", Font::caption(), 16},
                          {"caption2", Font::caption2(), 13}};
    for (const Case& c : cases) {
        const LayoutNode node = lay(Text(Verbatim{"Height"}).font(c.font), plainCanvas(300, 100));
        EXPECT_NEAR(node.frame.height, c.lineHeight, kTolerance) << c.name;
    }
}

// A container background belongs to the widget and not to the view it is written on, so its frame
// ignores both the text's size and the margins.
TEST(LayoutBackground, ContainerBackgroundCoversTheWholeCanvas) {
    const View root =
        Text(Verbatim{"x"})
            .containerBackground(ContainerBackgroundPlacement::widget, Alignment::center(),
                                 ColorView(Color::sRGB(1, 0, 0)));
    const LayoutNode node = lay(root, plainCanvas(338, 158, 16));
    ASSERT_EQ(node.background.size(), 1u);
    EXPECT_EQ(node.background[0].frame, (Rect{0, 0, 338, 158}));
    // The content itself still keeps to the margin; only the background goes beyond it.
    EXPECT_GE(node.frame.x, 16);
}

// Checks the canvas that a device profile and a family give together. The same family differs
// between profiles: medium is 338 by 158 on one and 364 by 170 on another.
TEST(LayoutCanvas, EachFamilyGetsItsSizeShapeAndMargins) {
    using widgetkit::WidgetFamily;
    using Shape = WidgetCanvas::Shape;
    struct Case {
        const char* name;
        const char* profile;
        WidgetFamily family;
        Size size;
        Shape shape;
        double margin;
        bool singleLine;
    };
    // Home families get a rounded rectangle with margins of 16. Accessory families get no margin,
    // and inline alone is limited to a single line. Extra large gives the same canvas as large.
    const Case cases[] = {
        {"small",
         "6.1-inch",
         WidgetFamily::systemSmall,
         {158, 158},
         Shape::roundedRectangle,
         16,
         false},
        {"medium",
         "6.1-inch",
         WidgetFamily::systemMedium,
         {338, 158},
         Shape::roundedRectangle,
         16,
         false},
        {"large",
         "6.1-inch",
         WidgetFamily::systemLarge,
         {338, 354},
         Shape::roundedRectangle,
         16,
         false},
        {"extra large uses large",
         "6.1-inch",
         WidgetFamily::systemExtraLarge,
         {338, 354},
         Shape::roundedRectangle,
         16,
         false},
        {"circular",
         "6.1-inch",
         WidgetFamily::accessoryCircular,
         {72, 72},
         Shape::circle,
         0,
         false},
        {"rectangular",
         "6.1-inch",
         WidgetFamily::accessoryRectangular,
         {160, 72},
         Shape::rectangle,
         0,
         false},
        {"inline", "6.1-inch", WidgetFamily::accessoryInline, {234, 26}, Shape::rectangle, 0, true},
        {"6.7 medium",
         "6.7-inch",
         WidgetFamily::systemMedium,
         {364, 170},
         Shape::roundedRectangle,
         16,
         false},
        {"6.7 inline",
         "6.7-inch",
         WidgetFamily::accessoryInline,
         {257, 26},
         Shape::rectangle,
         0,
         true},
        {"4.7 small",
         "4.7-inch",
         WidgetFamily::systemSmall,
         {148, 148},
         Shape::roundedRectangle,
         16,
         false},
        {"4.7 circular",
         "4.7-inch",
         WidgetFamily::accessoryCircular,
         {68, 68},
         Shape::circle,
         0,
         false},
    };
    for (const Case& c : cases) {
        const auto profile = widgetkit::DeviceProfile::named(c.profile);
        // The lookup can come back empty, so it is asserted before the profile is dereferenced.
        ASSERT_TRUE(profile) << c.name;
        const WidgetCanvas canvas = widgetkit::canvasFor(c.family, *profile);
        EXPECT_EQ(canvas.size(), c.size) << c.name;
        EXPECT_EQ(canvas.outline.kind, c.shape) << c.name;
        EXPECT_EQ(canvas.contentMargin, c.margin) << c.name;
        EXPECT_EQ(canvas.isSingleLine, c.singleLine) << c.name;
        if (c.shape == Shape::roundedRectangle) {
            // Only a lower bound is checked, since the radius may differ from profile to profile.
            EXPECT_GT(canvas.outline.cornerRadius, 15) << c.name;
        }
    }
    EXPECT_EQ(widgetkit::DeviceProfile::defaultProfile().name(), "6.1-inch");
    // An unknown name gives an empty result and doesn't fall back to the default profile.
    EXPECT_FALSE(widgetkit::DeviceProfile::named("5.4-inch"));
}

TEST(LayoutCanvas, NodesSayHowTheOutlineCutsThem) {
    // A home widget's canvas without margins, so that content reaches its corners; the last
    // rows are pushed past its bottom edge.
    WidgetCanvas canvas = plainCanvas(158, 158);
    // The plain canvas is turned into a home widget's shape by hand, because a canvas made for a
    // family would bring margins that keep content out of the corners.
    canvas.outline.kind = WidgetCanvas::Shape::roundedRectangle;
    canvas.outline.cornerRadius = 22;
    canvas.outline.cornerStyle = WidgetCanvas::CornerStyle::continuous;
    // From the top the rows take 22, 22, 104, 22 and 22, 192 in all on a canvas 158 high. "Edge"
    // runs from 148 to 170 and crosses the bottom, while "Gone" starts at 170, below it. The
    // spacers of 30 keep "Middle" clear of the corners, whose radius is 22, and "Corner" starts
    // right in one.
    const View root =
        VStack(HorizontalAlignment::leading, 0,
               {Text(Verbatim{"Corner"}).font(Font::headline()),
                HStack(VerticalAlignment::center, 0,
                       {Spacer(30), Text(Verbatim{"Middle"}).font(Font::headline()), Spacer(30)}),
                Spacer(104), Text(Verbatim{"Edge"}).font(Font::headline()),
                Text(Verbatim{"Gone"}).font(Font::headline())});
    const LayoutNode node = lay(root, canvas);
    struct Case {
        const char* name;
        // Refers to a node inside the layout above and doesn't copy it, so the layout must outlive
        // the cases.
        const LayoutNode& node;
        OutlineClip clip;
    };
    const Case cases[] = {
        {"the stack, taller than the widget", node, OutlineClip::partly},
        {"a text in the top-leading corner", node.children[0], OutlineClip::partly},
        {"a text clear of the corners", node.children[1].children[1], OutlineClip::none},
        {"a text reaching past the bottom edge", node.children[3], OutlineClip::partly},
        {"a text wholly below the widget", node.children[4], OutlineClip::wholly},
    };
    for (const Case& c : cases) {
        // The frame is printed on failure because the expected clip depends on where the rows came
        // to stand.
        EXPECT_EQ(c.node.outlineClip, c.clip)
            << c.name << " @ " << c.node.frame.x << "," << c.node.frame.y << " "
            << c.node.frame.width << "x" << c.node.frame.height;
    }
}

// Tests points against the outline itself, which excludes corners that the canvas's rectangle
// would include.
TEST(LayoutCanvas, OutlineContainsOnlyPointsInsideTheShape) {
    WidgetCanvas circle = plainCanvas(72, 72);
    circle.outline.kind = WidgetCanvas::Shape::circle;
    WidgetCanvas rounded = plainCanvas(158, 158);
    rounded.outline.kind = WidgetCanvas::Shape::roundedRectangle;
    rounded.outline.cornerRadius = 22;
    struct Case {
        const char* name;
        const WidgetCanvas& canvas;
        Point point;
        bool inside;
    };
    // The circle has its centre at (36, 36) and radius 36: (2, 2) is about 48 away and outside,
    // (1, 36) is 35 away and inside. For a round corner of radius 22 centred at (22, 22), (2, 2)
    // is about 28 away and outside, and (12, 12) about 14 and inside. The last point is beyond the
    // width of 158, so no corner matters.
    const Case cases[] = {
        {"circle centre", circle, {36, 36}, true},
        {"circle corner", circle, {2, 2}, false},
        {"circle edge middle", circle, {1, 36}, true},
        {"rounded corner", rounded, {2, 2}, false},
        {"rounded edge", rounded, {1, 79}, true},
        {"rounded inside corner", rounded, {12, 12}, true},
        {"outside bounds", rounded, {159, 10}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.canvas.shapeContains(c.point), c.inside) << c.name;
}

}  // namespace
