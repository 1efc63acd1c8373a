// Text sizes: the platform's table for each text style, the custom font that follows its
// style, the smaller settings drawn as large, and texts laid out at the size in effect.

#include <gtest/gtest.h>

#include <string>

#include "QuellinWidgets/platform/ui/Font.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;
using testing_support::plainCanvas;
using testing_support::textsAt;

// Fixes the order of the names as well as their spelling: the vectors are compared element by
// element, so names() has to run from xSmall up to accessibility5. The loop then goes from name to
// value and back, which fails if two names lead to the same value.
TEST(TextSize, NamesAreThePlatformsTwelve) {
    const std::vector<std::string> expected{"xSmall",         "small",          "medium",
                                            "large",          "xLarge",         "xxLarge",
                                            "xxxLarge",       "accessibility1", "accessibility2",
                                            "accessibility3", "accessibility4", "accessibility5"};
    EXPECT_EQ(dynamicTypeSizeNames.names(), expected);
    for (const std::string& name : expected) {
        const auto size = dynamicTypeSizeNames.valueNamed(name);
        // Ends the test before `*size` is read when a name is unknown.
        ASSERT_TRUE(size) << name;
        EXPECT_EQ(dynamicTypeSizeNames.nameOf(*size), name);
    }
    EXPECT_FALSE(dynamicTypeSizeNames.valueNamed("Large")) << "names are case-sensitive";
}

// The floor at large is checked in two places: in the bare function, and in the resolver that
// layout takes its texts from. A resolver made for xSmall must report large, while xLarge and
// accessibility5 pass through unchanged.
TEST(TextSize, WidgetsDrawTheSmallerSettingsAsLarge) {
    struct Case {
        DynamicTypeSize setting, drawn;
    };
    const Case cases[] = {
        {DynamicTypeSize::xSmall, DynamicTypeSize::large},
        {DynamicTypeSize::small, DynamicTypeSize::large},
        {DynamicTypeSize::medium, DynamicTypeSize::large},
        {DynamicTypeSize::large, DynamicTypeSize::large},
        {DynamicTypeSize::xLarge, DynamicTypeSize::xLarge},
        {DynamicTypeSize::accessibility5, DynamicTypeSize::accessibility5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widgetTextSize(c.setting), c.drawn) << dynamicTypeSizeNames.nameOf(c.setting);
        EXPECT_EQ(textsAt(c.setting).textSize(), c.drawn) << dynamicTypeSizeNames.nameOf(c.setting);
    }
}

TEST(TextSize, StylesTakeTheTablesSizesAndLineHeights) {
    using S = Font::TextStyle;
    using D = DynamicTypeSize;
    struct Case {
        S style;
        D size;
        double points, lineHeight;
    };
    // metrics() is a plain lookup without the floor at large: a headline at xSmall gives 14 points
    // on a line of 19, not the 17 and 22 of large. Code that wants the size a widget draws has to
    // map the setting with widgetTextSize first.
    const Case cases[] = {
        {S::headline, D::xSmall, 14, 19},         {S::headline, D::large, 17, 22},
        {S::headline, D::xxxLarge, 23, 29},       {S::headline, D::accessibility5, 53, 62},
        {S::body, D::accessibility3, 40, 48},     {S::caption, D::medium, 11, 13},
        {S::caption, D::accessibility4, 37, 44},  {S::caption2, D::xLarge, 13, 18},
        {S::caption2, D::accessibility2, 24, 30},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(textStyleNames.nameOf(c.style)) + " at " +
                                 std::string(dynamicTypeSizeNames.nameOf(c.size));
        EXPECT_EQ(metrics(c.style, c.size).size, c.points) << name;
        EXPECT_EQ(metrics(c.style, c.size).lineHeight, c.lineHeight) << name;
        // The weight belongs to the style, so a larger setting must not make the text bolder than
        // the style's entry without a size.
        EXPECT_EQ(metrics(c.style, c.size).weight, metrics(c.style).weight) << name;
    }
}

TEST(TextSize, CustomFontScalesByItsStylesRatioToLarge) {
    const Font header = Font::custom("Unbounded-Black", 16, Font::TextStyle::headline);
    struct Case {
        DynamicTypeSize size;
        double points;
    };
    // The factor is the headline size at the setting over its 17 points at large, so large gives
    // back the 16 the font was made with. Writing 16.0 keeps the division in floating point; 16 *
    // 19 / 17 in integers would give 17 instead of about 17.88.
    const Case cases[] = {
        {DynamicTypeSize::large, 16},
        {DynamicTypeSize::xLarge, 16.0 * 19 / 17},
        {DynamicTypeSize::xxxLarge, 16.0 * 23 / 17},
        {DynamicTypeSize::accessibility5, 16.0 * 53 / 17},
    };
    for (const Case& c : cases) {
        // At xxxLarge a headline has 23 points on a line of 29, so the custom font gets 16 * 23 /
        // 17, about 21.65 points, and a line of 29 * 21.65 / 23, about 27.29.
        EXPECT_DOUBLE_EQ(fontPointSize(header, c.size), c.points)
            << dynamicTypeSizeNames.nameOf(c.size);
        // Its leading stays in proportion with its style's.
        EXPECT_DOUBLE_EQ(fontLineHeight(header, c.size),
                         metrics(Font::TextStyle::headline, c.size).lineHeight * c.points /
                             metrics(Font::TextStyle::headline, c.size).size)
            << dynamicTypeSizeNames.nameOf(c.size);
    }
}

TEST(FontWeight, AFontIsDrawnAtItsOwnWeightElseItsNamesElseItsStyles) {
    struct Case {
        const char* name;
        Font font;
        Font::Weight drawn;
    };
    // The rows follow the order of precedence: a weight set on the font, then the suffix of its
    // name, then its style. "SemiBold" and "ExtraBold" both contain "Bold", so a search that tried
    // the shorter word first would give bold for both. An unknown suffix such as "Italic" must
    // fall through to the style.
    const Case cases[] = {
        {"body", Font::body(), Font::Weight::regular},
        {"headline", Font::headline(), Font::Weight::semibold},
        {"caption made bold", Font::caption().weight(Font::Weight::bold), Font::Weight::bold},
        {"a black custom font", Font::custom("Unbounded-Black", 16, Font::TextStyle::headline),
         Font::Weight::black},
        {"a semibold custom font is not bold",
         Font::custom("Face-SemiBold", 15, Font::TextStyle::body), Font::Weight::semibold},
        {"an extra-bold custom font", Font::custom("Face-ExtraBold", 15, Font::TextStyle::body),
         Font::Weight::heavy},
        {"a custom font's own weight wins",
         Font::custom("Face-Black", 15, Font::TextStyle::body).weight(Font::Weight::light),
         Font::Weight::light},
        {"a custom name without a weight takes its style's",
         Font::custom("Face", 15, Font::TextStyle::headline), Font::Weight::semibold},
        {"a suffix that names no weight", Font::custom("Face-Italic", 15, Font::TextStyle::body),
         Font::Weight::regular},
    };
    for (const Case& c : cases) EXPECT_EQ(drawnWeight(c.font), c.drawn) << c.name;
}

TEST(TextSize, CaptionLinesAreAsTallAsTheTableSays) {
    // The five sizes a widget uses up to accessibility1, laid out as a widget lays them out.
    struct Case {
        DynamicTypeSize size;
        double caption, caption2;
    };
    const Case cases[] = {
        {DynamicTypeSize::large, 16, 13},          {DynamicTypeSize::xLarge, 19, 18},
        {DynamicTypeSize::xxLarge, 21, 20},        {DynamicTypeSize::xxxLarge, 23, 22},
        {DynamicTypeSize::accessibility1, 28, 25},
    };
    // With a spacing of 0 and a canvas of 400 by 400, these short words need neither wrapping nor
    // shrinking, so a child's height is that of one line.
    const View view = VStack(HorizontalAlignment::leading, 0,
                             {Text(Verbatim{"Walk"}).font(Font::caption()),
                              Text(Verbatim{"Updated"}).font(Font::caption2())});
    for (const Case& c : cases) {
        const TextResolver texts = textsAt(c.size);
        const LayoutNode layout = layoutWidget(view, plainCanvas(400, 400), texts);
        // The checks below index both children, so a wrong count has to end the test here.
        ASSERT_EQ(layout.children.size(), 2u);
        const std::string name(dynamicTypeSizeNames.nameOf(c.size));
        EXPECT_NEAR(layout.children[0].frame.height, c.caption, 1e-6) << "caption at " << name;
        EXPECT_NEAR(layout.children[1].frame.height, c.caption2, 1e-6) << "caption2 at " << name;
        // The sizes here start at large, where the floor changes nothing, so the raw table entry
        // is also the size drawn.
        EXPECT_DOUBLE_EQ(*layout.children[0].pointSize,
                         metrics(Font::TextStyle::caption, c.size).size)
            << name;
    }
}

TEST(TextSize, LargerSizesGrowTextsUntilTheyShrinkToFit) {
    const View title = Text(Verbatim{"Riverside loop"})
                           .font(Font::headline())
                           .lineLimit(1)
                           .minimumScaleFactor(0.75);
    // The view is a single text, so the root node itself carries the frame, scale and drawn text.
    const LayoutNode large =
        layoutWidget(title, plainCanvas(400, 200), textsAt(DynamicTypeSize::large));
    const LayoutNode bigger =
        layoutWidget(title, plainCanvas(400, 200), textsAt(DynamicTypeSize::xxxLarge));
    // Widths follow the points, 23 / 17 or about 1.35, but get a loose tolerance; the point size
    // is exact because a 400 wide canvas leaves no need to shrink.
    EXPECT_NEAR(bigger.frame.width / large.frame.width, 23.0 / 17, 0.02);
    EXPECT_DOUBLE_EQ(*bigger.pointSize, 23);

    // In a narrow widget the largest size shrinks no lower than the factor, then is cut.
    const LayoutNode squeezed =
        layoutWidget(title, plainCanvas(126, 200), textsAt(DynamicTypeSize::accessibility5));
    EXPECT_GE(*squeezed.scale, 0.75 - 1e-9);
    EXPECT_LE(squeezed.frame.maxX(), 126 + 1e-6);
    EXPECT_TRUE(squeezed.drawnText->ends_with("\xE2\x80\xA6")) << *squeezed.drawnText;
    // pointSize is the size after shrinking, not the table's 53. At the lowest factor it would be
    // 53 * 0.75 = 39.75.
    EXPECT_DOUBLE_EQ(*squeezed.pointSize, 53 * *squeezed.scale);
}

TEST(TextSize, ContentTallerThanTheWidgetIsCutAtItsEdges) {
    // Far more lines than fit: the top stays in view and no frame reaches outside.
    const auto row = [](const char* text) { return Text(Verbatim{text}).font(Font::body()); };
    const View view =
        VStack(HorizontalAlignment::leading, 6,
               {row("Row 0"), row("Row 1"), row("Row 2"), row("Row 3"), row("Row 4"), row("Row 5"),
                row("Row 6"), row("Row 7"), row("Row 8"), row("Row 9")});
    // The margins of 16 leave 126 of height. Body lines are already 48 high at accessibility3, so
    // even there three rows with two gaps of 6 would take 156.
    const WidgetCanvas canvas = plainCanvas(158, 158, 16);
    const LayoutNode layout = layoutWidget(view, canvas, textsAt(DynamicTypeSize::accessibility5));
    EXPECT_DOUBLE_EQ(layout.children.front().frame.y, 16)
        << "the first row stands at the top margin";
    for (std::size_t i = 0; i < layout.children.size(); ++i) {
        // The bounds are the widget's edges, not its margins: a row may run into the bottom margin
        // but not past 158.
        const Rect& frame = layout.children[i].frame;
        EXPECT_GE(frame.y, 0) << "row " << i;
        EXPECT_LE(frame.maxY(), 158 + 1e-9) << "row " << i;
        EXPECT_LE(frame.maxX(), 158 + 1e-9) << "row " << i;
    }
}

}  // namespace
