// Right-to-left layout: the direction a bundle's chosen localization gives, mirrored stacks
// and alignment, taps on the mirrored frames, gradients and progress bars from the trailing
// edge, and only the symbols named for reading direction flipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/LinkRegions.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/SymbolGlyphs.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"
#include "ui/LayoutTestSupport.hpp"
#include "ui/LocalizedTestBundle.hpp"

namespace {

using namespace ui;
using testing_support::LocalizedTestBundle;
using testing_support::Pixel;
using testing_support::plainCanvas;
using testing_support::render;
using testing_support::Render;
using testing_support::textsAt;

constexpr auto kRightToLeft = LayoutDirection::rightToLeft;
constexpr auto kLeftToRight = LayoutDirection::leftToRight;

// Separates two results of one resolver: the localization picked from the bundle, and the
// direction, which follows that localization unless the environment forces one.
TEST(LayoutDirection, FollowsTheLocalizationTheBundleChose) {
    LocalizedTestBundle localized("en");
    localized.writeTable("en", "\"Map\" = \"Map\";\n");
    localized.writeTable("ar", "\"Map\" = \"خريطة\";\n");
    localized.writeTable("he", "\"Map\" = \"מפה\";\n");
    localized.writeTable("fa", "\"Map\" = \"نقشه\";\n");
    localized.writeTable("ur", "\"Map\" = \"نقشہ\";\n");
    localized.writeTable("de", "\"Map\" = \"Karte\";\n");
    const foundation::Bundle bundle = localized.bundle();
    // A second bundle with English alone, for a user whose locale reads from the right while the
    // texts shown don't.
    LocalizedTestBundle englishOnly("en");
    englishOnly.writeTable("en", "\"Map\" = \"Map\";\n");
    const foundation::Bundle unlocalized = englishOnly.bundle();
    struct Case {
        const char* name;
        // Points at one of the two bundles above, which must outlive the cases.
        const foundation::Bundle* bundle;
        const char* locale;
        // Empty leaves the direction to the localization; a value overrides it, as a preview does.
        std::optional<LayoutDirection> forced;
        const char* chosen;
        LayoutDirection expected;
    };
    // The direction comes from the language shown and not from the user's locale. With the first
    // bundle ar_EG picks "ar" and reads from the right; with the English one the same locale picks
    // "en" and reads from the left. Forcing a direction changes the second result only: en_US
    // forced to the right still picks "en".
    const Case cases[] = {
        {"Arabic", &bundle, "ar_EG", std::nullopt, "ar", kRightToLeft},
        {"Hebrew", &bundle, "he_IL", std::nullopt, "he", kRightToLeft},
        {"Persian", &bundle, "fa_IR", std::nullopt, "fa", kRightToLeft},
        {"Urdu", &bundle, "ur_PK", std::nullopt, "ur", kRightToLeft},
        {"German", &bundle, "de_DE", std::nullopt, "de", kLeftToRight},
        {"a language the bundle lacks shows its development region", &bundle, "ja_JP", std::nullopt,
         "en", kLeftToRight},
        {"Arabic users of a bundle not translated into Arabic", &unlocalized, "ar_EG", std::nullopt,
         "en", kLeftToRight},
        {"a preview forces right to left", &bundle, "en_US", kRightToLeft, "en", kRightToLeft},
        {"a preview forces left to right", &bundle, "ar_EG", kLeftToRight, "ar", kLeftToRight},
    };
    for (const Case& c : cases) {
        EnvironmentValues environment;
        environment.locale = c.locale;
        environment.bundle = c.bundle;
        environment.layoutDirection = c.forced;
        const TextResolver texts(environment);
        EXPECT_EQ(texts.chosenLocalization(), c.chosen) << c.name;
        EXPECT_EQ(texts.layoutDirection(), c.expected) << c.name;
    }
}

TEST(LayoutDirection, RightToLeftLocalizationsAreNamedByLanguage) {
    // Tags come with a hyphen or an underscore before the region, and Hebrew also goes by its
    // older code "iw".
    for (const char* rightToLeft : {"ar", "ar-SA", "he", "iw", "fa_IR", "ur"}) {
        EXPECT_TRUE(isRightToLeftLocalization(rightToLeft)) << rightToLeft;
    }
    // "arn" starts with the letters of "ar" but is another language, so comparing a prefix of the
    // name would fail here. The empty name and "Base" name no language and count as left to right.
    for (const char* leftToRight : {"en", "de", "arn", "hr", "", "Base"}) {
        EXPECT_FALSE(isRightToLeftLocalization(leftToRight)) << leftToRight;
    }
}

// Lays the same tree out in both directions and compares the frames, so the expected places come
// from the left-to-right layout and not from text widths.
TEST(LayoutDirection, StacksAndAlignmentMirror) {
    // The spacer takes up the room between the two texts, which pushes them to opposite margins.
    // The lone short text beneath shows the stack's own leading alignment.
    const View view = VStack(HorizontalAlignment::leading, 0,
                             {HStack(VerticalAlignment::center, 0,
                                     {Text(Verbatim{"first"}), Spacer(0), Text(Verbatim{"last"})}),
                              Text(Verbatim{"short"})});
    // With a margin of 10 on a width of 300, content runs from 10 to 290.
    const WidgetCanvas canvas = plainCanvas(300, 100, 10);
    const LayoutNode ltr =
        layoutWidget(view, canvas, textsAt(DynamicTypeSize::large, kLeftToRight));
    const LayoutNode rtl =
        layoutWidget(view, canvas, textsAt(DynamicTypeSize::large, kRightToLeft));
    const LayoutNode& firstRtl = rtl.children[0].children[0];
    const LayoutNode& lastRtl = rtl.children[0].children[2];
    EXPECT_DOUBLE_EQ(firstRtl.frame.maxX(), 290) << "the first child stands at the right margin";
    EXPECT_DOUBLE_EQ(lastRtl.frame.x, 10) << "the last at the left margin";
    EXPECT_DOUBLE_EQ(rtl.children[1].frame.maxX(), 290) << "leading alignment is the right";
    // Every frame is the mirror image of its left-to-right self.
    const auto mirrored = [](const Rect& frame) { return 300 - frame.maxX(); };
    // Mirroring turns a frame's right edge into its left: a frame from 10 to 10 + w becomes one
    // from 290 - w to 290, and 300 less its old maxX gives the new x.
    EXPECT_DOUBLE_EQ(firstRtl.frame.x, mirrored(ltr.children[0].children[0].frame));
    EXPECT_DOUBLE_EQ(lastRtl.frame.x, mirrored(ltr.children[0].children[2].frame));
    // Only the horizontal axis is mirrored.
    EXPECT_DOUBLE_EQ(firstRtl.frame.y, ltr.children[0].children[0].frame.y);
}

TEST(LayoutDirection, TapsFollowTheMirroredFrames) {
    const foundation::URL map = testing_support::url("quellin://map");
    const foundation::URL routes = testing_support::url("quellin://routes");
    // The spacer drives the links to the two ends of a canvas without margins, so a point 5 in
    // from either side lands on one of them.
    const View view = HStack(
        VerticalAlignment::center, 0,
        {Link(map, Label(Verbatim{"Map"}, "map")), Spacer(0),
         Link(routes,
              Label(Verbatim{"Routes"}, "point.topleft.down.to.point.bottomright.curvepath"))});
    const WidgetCanvas canvas = plainCanvas(300, 40);
    struct Case {
        const char* name;
        LayoutDirection direction;
        Point point;
        const foundation::URL* expected;
    };
    // The same point opens the other link once the direction changes, which shows that taps are
    // answered from the mirrored frames.
    const Case cases[] = {
        {"left edge, left to right", kLeftToRight, {5, 20}, &map},
        {"right edge, left to right", kLeftToRight, {295, 20}, &routes},
        {"right edge, right to left", kRightToLeft, {295, 20}, &map},
        {"left edge, right to left", kRightToLeft, {5, 20}, &routes},
    };
    for (const Case& c : cases) {
        const LayoutNode layout =
            layoutWidget(view, canvas, textsAt(DynamicTypeSize::large, c.direction));
        EXPECT_EQ(urlAt(layout, c.point), c.expected->absoluteString()) << c.name;
    }
}

// Renders one gradient in both directions and compares each pixel with its counterpart across the
// vertical middle.
TEST(LayoutDirection, GradientsMirrorPixelForPixel) {
    // Three different colours along a diagonal, so the picture isn't its own mirror image and an
    // unmirrored gradient would differ.
    const View gradient =
        LinearGradient({Color::sRGB(1, 0, 0), Color::sRGB(0, 1, 0), Color::sRGB(0, 0, 1)},
                       UnitPoint::topLeading(), UnitPoint::bottomTrailing());
    const WidgetCanvas canvas = plainCanvas(68, 32);
    PaintOptions options;
    options.scale = 2;
    const TextResolver ltrTexts = textsAt(DynamicTypeSize::large, kLeftToRight);
    const TextResolver rtlTexts = textsAt(DynamicTypeSize::large, kRightToLeft);
    const Render ltr = render(gradient, canvas, options, ltrTexts);
    const Render rtl = render(gradient, canvas, options, rtlTexts);
    // The loops below index both surfaces by the width of the first, so unequal widths must stop
    // the test.
    ASSERT_EQ(ltr.width(), rtl.width());
    int differing = 0;
    for (int y = 0; y < ltr.height(); ++y) {
        for (int x = 0; x < ltr.width(); ++x) {
            const Pixel a = testing_support::rawPixel(ltr.surface.get(), x, y);
            // Column x pairs with width - 1 - x. At scale 2 the picture is 136 pixels wide, so
            // column 0 pairs with column 135.
            const Pixel b = testing_support::rawPixel(rtl.surface.get(), ltr.width() - 1 - x, y);
            // Pixman evaluates gradients in fixed point, so a mirrored line can land one step
            // of 255 apart; anything more is a gradient that does not mirror.
            const int apart = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green),
                                        std::abs(a.blue - b.blue), std::abs(a.alpha - b.alpha)});
            // Differing pixels are counted and checked once at the end, so a failure reports how
            // many there are and not one message for each.
            if (apart > 1) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // These two points are given in canvas points, not pixels. They check the absolute direction,
    // which the comparison alone can't: two renderings could mirror each other with the directions
    // swapped.
    EXPECT_GT(rtl.at({67, 0.5}).red, 200) << "the gradient starts at the top right";
    EXPECT_GT(rtl.at({0.5, 31.5}).blue, 200) << "and ends at the bottom left";
}

// A quarter of a bar 200 wide is 50 points of fill: from 0 to 50 left to right, from 150 to 200
// right to left. Samples at 10 and 190 are thus well inside the fill or well outside it.
TEST(LayoutDirection, ProgressFillsFromTheTrailingEdge) {
    const View bar = ProgressView(0.25, 1).tint(Color::sRGB(1, 0, 0));
    const WidgetCanvas canvas = plainCanvas(200, 4);
    PaintOptions options;
    options.scale = 2;
    struct Case {
        const char* name;
        LayoutDirection direction;
        double filledX, emptyX;
    };
    const Case cases[] = {{"left to right", kLeftToRight, 10, 190},
                          {"right to left", kRightToLeft, 190, 10}};
    for (const Case& c : cases) {
        const TextResolver texts = textsAt(DynamicTypeSize::large, c.direction);
        const Render drawn = render(bar, canvas, options, texts);
        EXPECT_GT(drawn.at({c.filledX, 2}).red, 200) << c.name;
        // The unfilled part may still show a faint track, so the check is for low alpha and not
        // for none.
        EXPECT_LT(drawn.at({c.emptyX, 2}).alpha, 128) << c.name;
    }
}

TEST(LayoutDirection, OnlySymbolsNamedForReadingDirectionFlip) {
    struct Case {
        const char* name;
        bool mirrors;
    };
    // What counts is "forward" or "backward" as a whole part of the dotted name. "forwardslash"
    // merely begins with it, and "arrow.left" names a fixed side, so neither flips.
    const Case cases[] = {
        {"chevron.forward", true},
        {"arrow.backward", true},
        {"arrowshape.turn.up.backward", true},
        {"arrow.left", false},
        {"arrow.right", false},
        {"location.north.fill", false},
        {"map", false},
        {"point.topleft.down.to.point.bottomright.curvepath", false},
        {"forwardslash", false},
    };
    for (const Case& c : cases) EXPECT_EQ(mirrorsInRightToLeft(c.name), c.mirrors) << c.name;

    // Drawn mirrored, a forward chevron's ink stands where the backward one's does.
    const WidgetCanvas canvas = plainCanvas(40, 40);
    PaintOptions options;
    // At scale 1 one pixel is one point, so the loops over 40 by 40 cover the whole picture.
    options.scale = 1;
    const TextResolver rtl = textsAt(DynamicTypeSize::large, kRightToLeft);
    const TextResolver ltr = textsAt(DynamicTypeSize::large, kLeftToRight);
    const View forward =
        Image("chevron.forward").font(Font::custom("Inter", 30, Font::TextStyle::body));
    const View backward =
        Image("chevron.backward").font(Font::custom("Inter", 30, Font::TextStyle::body));
    const Render forwardRtl = render(forward, canvas, options, rtl);
    const Render forwardLtr = render(forward, canvas, options, ltr);
    const Render backwardLtr = render(backward, canvas, options, ltr);
    // Counts on how many pixels the mirrored forward chevron agrees with each of the two
    // left-to-right drawings, in ink and in empty space alike.
    int agreeWithBackward = 0, agreeWithForward = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Antialiased edges are partly transparent; above half alpha counts as ink.
            const bool ink = testing_support::rawPixel(forwardRtl.surface.get(), x, y).alpha > 128;
            agreeWithBackward +=
                ink == (testing_support::rawPixel(backwardLtr.surface.get(), x, y).alpha > 128);
            agreeWithForward +=
                ink == (testing_support::rawPixel(forwardLtr.surface.get(), x, y).alpha > 128);
        }
    }
    // The comparison is relative because two glyphs need not match pixel for pixel. Empty
    // background agrees in both counts and cancels out, leaving the chevrons' ink to decide.
    EXPECT_GT(agreeWithBackward, agreeWithForward);
}

}  // namespace

// Calls the text layout directly, where the layout's direction and the text's own can be set
// against each other.
TEST(LayoutDirection, WrappedLinesStandAtTheLeadingEdge) {
    const FontSession fonts = FontLibrary::shared().session();
    struct Case {
        const char* name;
        const char* text;
        bool rightToLeftLayout;
        bool linesAtRight;
    };
    // The lines stand at the right when either the layout or the text reads from the right; in
    // these cases only Latin text in a left-to-right layout stands at the left.
    const Case cases[] = {
        {"Latin, left to right", "Leave by the north gate before the rain", false, false},
        {"Latin, right to left", "Leave by the north gate before the rain", true, true},
        {"Arabic, right to left", "غادر من البوابة الشمالية قبل أن يبدأ المطر", true, true},
        // An Arabic text reads from the right whatever the layout; only the layout's own
        // direction is mirrored.
        {"Arabic, left to right", "غادر من البوابة الشمالية قبل أن يبدأ المطر", false, true},
    };
    for (const Case& c : cases) {
        // The width of 120 is what forces each text onto several lines.
        const TextLayout layout(fonts, c.text, {Font::body()}, 1, 120, c.rightToLeftLayout);
        const std::vector<Rect> lines = layout.lineRects();
        // Also keeps the search for the shortest line from running on an empty list.
        ASSERT_GE(lines.size(), 2U) << c.name;
        const auto shortest =
            std::min_element(lines.begin(), lines.end(),
                             [](const Rect& a, const Rect& b) { return a.width < b.width; });
        // If each line filled the box, left and right alignment would look the same. One line at
        // least 5 points shorter makes the checks below tell them apart.
        ASSERT_LT(shortest->width, layout.size().width - 5)
            << c.name << ": one line must be shorter";
        for (const Rect& line : lines) {
            if (c.linesAtRight) {
                EXPECT_NEAR(line.maxX(), layout.size().width, 0.01) << c.name;
            } else {
                EXPECT_NEAR(line.x, 0, 0.01) << c.name;
            }
        }
        // The drawn glyphs stay inside the text's box, wherever its lines stand.
        const Rect ink = layout.inkBounds();
        // Glyphs may reach slightly beyond their advance, so a point of overhang is allowed on
        // either side.
        EXPECT_GE(ink.x, -1) << c.name;
        EXPECT_LE(ink.maxX(), layout.size().width + 1) << c.name;
    }
}
