// Painting checked on real renders by probing pixels: backgrounds, outlines, progress bars,
// colours and their inheritance, the rendering modes, redaction, and the picture files.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"
#include "QuellinWidgets/platform/ui/drawing/PNGDecoder.hpp"
#include "QuellinWidgets/platform/ui/drawing/PNGEncoder.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "contract/WidgetShape.hpp"
#include "support/TemporaryDirectory.hpp"
#include "ui/LayoutTestSupport.hpp"

namespace {

using namespace ui;
using testing_support::Pixel;
using testing_support::plainCanvas;
using testing_support::render;
using testing_support::Render;
using testing_support::testTexts;

// The three primaries have two channels at zero, so scaling them by any alpha leaves those
// channels at zero. Tests that read premultiplied pixels rely on this: an antialiased red glyph
// edge still has green and blue exactly 0, and so can be matched without a tolerance.
const Color kRed = Color::sRGB(1, 0, 0);
const Color kGreen = Color::sRGB(0, 1, 0);
const Color kBlue = Color::sRGB(0, 0, 1);

View withBackground(View content, View background) {
    return content.containerBackground(ContainerBackgroundPlacement::widget, Alignment::center(),
                                       std::move(background));
}

View diagonalGradient() {
    return LinearGradient({kRed, kGreen, kBlue}, UnitPoint::topLeading(),
                          UnitPoint::bottomTrailing());
}

// Starts from the plain canvas with a 16-point margin and rounds its corners by 22 points. The
// corner style is left at its default, so tests about continuous corners set it themselves. Many
// probes below sit inside the margin, for instance at y = 150 of a 158-point canvas, because
// content ends at 142 there.
WidgetCanvas roundedCanvas(double width, double height) {
    WidgetCanvas canvas = plainCanvas(width, height, 16);
    canvas.outline.kind = WidgetCanvas::Shape::roundedRectangle;
    canvas.outline.cornerRadius = 22;
    return canvas;
}

// Counts the device pixels of a row (a y in points) for which `test` holds, between x0 and x1
// points.
template <class Test>
int countInRow(const Render& r, double y, double x0, double x1, Test test) {
    // Turns the range in points into a half-open range of device columns, rounding the start down
    // and the end up. From 0 to 200 points at scale 2 this visits columns 0 to 399, which is 400
    // pixels. The row and columns index the surface memory directly, so callers must keep them
    // inside the picture.
    int count = 0;
    const int row = static_cast<int>(std::floor(y * r.scale));
    for (int x = static_cast<int>(std::floor(x0 * r.scale));
         x < static_cast<int>(std::ceil(x1 * r.scale)); ++x) {
        // The predicate receives premultiplied channels, unlike `Render::at`, which divides the
        // alpha out. The two readings agree for opaque pixels but not for translucent ones.
        if (test(testing_support::rawPixel(r.surface.get(), x, row))) ++count;
    }
    return count;
}

// The empty text leaves the gradient uncovered at the probed points. At scale 2 the picture is 400
// x 120 pixels: (0.5, 0.5) reads pixel (1, 1) and (199.5, 59.5) reads the last one, (399, 119).
// These lie slightly inside the ends of the gradient, hence the tolerance of 8.
TEST(PaintBackground, GradientRunsFromTopLeadingToBottomTrailing) {
    const View root = withBackground(Text(Verbatim{""}), diagonalGradient());
    struct Case {
        const char* name;
        Point point;
        Pixel expected;
    };
    const Case cases[] = {
        {"top-leading corner is the first colour", {0.5, 0.5}, {255, 0, 0, 255}},
        {"centre is the middle colour", {100, 30}, {0, 255, 0, 255}},
        {"bottom-trailing corner is the last colour", {199.5, 59.5}, {0, 0, 255, 255}},
    };
    const Render r = render(root, plainCanvas(200, 60), {.scale = 2});
    for (const Case& c : cases) {
        const Pixel p = r.at(c.point);
        EXPECT_NEAR(p.red, c.expected.red, 8) << c.name << " " << p.describe();
        EXPECT_NEAR(p.green, c.expected.green, 8) << c.name << " " << p.describe();
        EXPECT_NEAR(p.blue, c.expected.blue, 8) << c.name << " " << p.describe();
        EXPECT_EQ(p.alpha, 255) << c.name;
    }
}

TEST(PaintBackground, GradientColourLinesStandAtRightAnglesToItsLineInPoints) {
    // In a 338 x 158 frame the line from top-leading to bottom-trailing runs from (0, 0) to
    // (338, 158): a point is as far along as its projection on that line. The top-trailing
    // corner lies 82 % of the way, not half way as in a stretched unit square.
    const View root = withBackground(Text(Verbatim{""}), diagonalGradient());
    const double w = 338, h = 158;
    // The dot product with the diagonal (w, h) divided by its squared length: 0 at the top-leading
    // corner and 1 at the bottom-trailing one. For (338, 0) it is 338² / (338² + 158²) = 114244 /
    // 139208, about 0.82.
    const auto along = [&](Point p) { return (p.x * w + p.y * h) / (w * w + h * h); };
    // Red, green and blue evenly spread: the colour at a share of the way.
    const auto expected = [](double t) {
        // Green rises to full at the middle and falls again, while red fades out over the first
        // half and blue comes in over the second. A share of 0.82 gives red 0, green 0.36 and blue
        // 0.64, so the three add up to 1 at any point of the line.
        const double green = t < 0.5 ? t * 2 : 2 - t * 2;
        return Pixel{static_cast<int>(std::lround(std::max(0.0, 1 - t * 2) * 255)),
                     static_cast<int>(std::lround(green * 255)),
                     static_cast<int>(std::lround(std::max(0.0, t * 2 - 1) * 255)), 255};
    };
    // At scale 1 a point ending in .5 is the centre of its pixel, so the formula and the renderer
    // describe the same spot. The centre case (169, 79) is half a pixel off, which changes a
    // channel by about 1 and stays within the tolerance of 3.
    const Render r = render(root, plainCanvas(w, h), {.scale = 1});
    struct Case {
        const char* name;
        Point point;
    };
    const Case cases[] = {{"top-trailing corner", {337.5, 0.5}},
                          {"bottom-leading corner", {0.5, 157.5}},
                          {"centre", {169, 79}},
                          {"a third along the top", {112.5, 0.5}},
                          {"two thirds down the trailing edge", {337.5, 105.5}}};
    for (const Case& c : cases) {
        const Pixel want = expected(along(c.point));
        const Pixel got = r.at(c.point);
        EXPECT_NEAR(got.red, want.red, 3)
            << c.name << " " << got.describe() << " wanted " << want.describe();
        EXPECT_NEAR(got.green, want.green, 3)
            << c.name << " " << got.describe() << " wanted " << want.describe();
        EXPECT_NEAR(got.blue, want.blue, 3)
            << c.name << " " << got.describe() << " wanted " << want.describe();
    }
    // Checks the formula itself at the exact corner, independent of the render, so that the
    // expected colours above rest on the intended geometry.
    EXPECT_NEAR(along({338, 0}), 0.82, 0.005);
}

TEST(PaintBackground, PixelsOutsideTheOutlineAreTransparent) {
    WidgetCanvas circle = plainCanvas(72, 72);
    circle.outline.kind = WidgetCanvas::Shape::circle;
    // Both the content and the background are painted here, so the outline has to clip the two of
    // them. The checks read alpha alone, which makes it irrelevant which of the layers covers a
    // probed point.
    const View filled = withBackground(VStack(HorizontalAlignment::center, 0, {ColorView(kRed)}),
                                       diagonalGradient());
    struct Case {
        const char* name;
        WidgetCanvas canvas;
        Point outside, inside;
    };
    // In the circle of radius 36 around (36, 36), the point (3, 3) is about 46.7 points from the
    // centre and (60, 36) is 24. The rounded corner is centred at (22, 22) with radius 22: (1.5,
    // 1.5) is about 29 points away and therefore clear, (12, 12) about 14 and therefore drawn.
    const Case cases[] = {
        {"circle", circle, {3, 3}, {36, 36}},
        {"circle, other corner", circle, {69, 70}, {60, 36}},
        {"rounded rectangle", roundedCanvas(158, 158), {1.5, 1.5}, {12, 12}},
    };
    for (const Case& c : cases) {
        const Render r = render(filled, c.canvas, {.scale = 3});
        EXPECT_EQ(r.at(c.outside).alpha, 0) << c.name;
        EXPECT_EQ(r.at(c.inside).alpha, 255) << c.name;
    }
}

TEST(PaintBackground, ContinuousCornersCutWhereCircularOnesWouldStillBeStraight) {
    const View filled = withBackground(VStack(HorizontalAlignment::center, 0, {ColorView(kRed)}),
                                       diagonalGradient());
    WidgetCanvas circular = roundedCanvas(338, 158);
    // Copying the canvas and changing just the corner style keeps size, radius and margin equal,
    // so a difference between the two renders can come from the style alone.
    WidgetCanvas continuous = circular;
    continuous.outline.cornerStyle = WidgetCanvas::CornerStyle::continuous;
    const Render a = render(filled, circular, {.scale = 3});
    const Render b = render(filled, continuous, {.scale = 3});
    // The top row of pixels 20 points from a corner: the circular corner covers most of it,
    // the continuous one, already bending away from the edge, none of it.
    struct Case {
        const char* name;
        Point point;
    };
    // Two points short of the end of a 22-point arc the edge has dropped by 22 - √(22² - 2²),
    // about 0.09 points or a quarter of a pixel at scale 3. The circular corner therefore covers
    // most of the pixel without filling it, which is why the check asks for more than 128 and not
    // for 255.
    const Case cases[] = {{"top-trailing", {338 - 20, 0.1}},
                          {"top-leading", {20, 0.1}},
                          {"bottom-trailing, along the bottom", {338 - 20, 157.9}},
                          {"top-trailing, down the side", {337.9, 20}}};
    for (const Case& c : cases) {
        EXPECT_GT(a.at(c.point).alpha, 128) << c.name << ": circular";
        EXPECT_EQ(b.at(c.point).alpha, 0) << c.name << ": continuous";
    }
    // Farther from the corner the edge is straight again, and the middle of the corner is
    // where the circular one is.
    EXPECT_EQ(b.at({338 - 40, 0.1}).alpha, 255);
    // On the diagonal, (3, 3) is about 26.9 points from the corner centre (22, 22) and (8, 8)
    // about 19.8, on either side of the radius of 22. The continuous shape has to keep both on the
    // same sides.
    EXPECT_EQ(b.at({3, 3}).alpha, 0);
    EXPECT_EQ(b.at({8, 8}).alpha, 255);
}

// The live host takes a click for a tap by the contract's outline of the family; the picture
// it shows is drawn clipped to the outline of the canvas. Both must agree: every pixel wholly
// inside the host's outline is drawn, every pixel wholly outside it is clear, on every phone.
TEST(PaintBackground, PixelsAreDrawnExactlyWhereTheHostTakesClicks) {
    constexpr double kScale = 3;
    // Pixels this close to the outline are its antialiased edge (Cairo draws curves within a
    // tenth of a pixel), so they count as neither inside nor outside.
    constexpr double kEdge = 0.1;
    const View filled = withBackground(Group({}), ColorView(kRed));
    // Every family is tried with every profile because both the canvas and the host's outline take
    // their sizes from the profile. The name puts the two together so that a failure tells which
    // combination disagrees.
    for (const widgetkit::DeviceProfile& profile : widgetkit::DeviceProfile::all()) {
        for (const widgetkit::WidgetFamily family : widgetkit::allFamilies()) {
            const std::string name = std::string(profile.name()) + " " +
                                     std::string(contract::widgetFamilyNames.nameOf(family));
            const WidgetCanvas canvas = widgetkit::canvasFor(family, profile);
            const Render r = render(filled, canvas, {.scale = kScale});
            // Asks the contract with the family and the profile's sizes, not with the canvas the
            // picture was drawn from. The comparison is therefore between two separate
            // descriptions of the shape and would notice a change made to one of them alone.
            const auto hostTakes = [&](double x, double y) {
                return contract::widgetShapeContains(family, profile.sizes, x, y);
            };
            // The corners, where the outline bends; the circle is all corner.
            const double reach = canvas.outline.kind == WidgetCanvas::Shape::rectangle ? 4
                                 : canvas.outline.kind == WidgetCanvas::Shape::circle
                                     ? canvas.size().width / 2
                                     : canvas.outline.cornerRadius * 1.6 + 2;
            // The counters cover the corner regions set by `reach`. For a rounded canvas this is
            // wider than the radius, 37.2 points for a radius of 22, because a continuous corner
            // starts to bend before a circular one does. Half the width makes the regions of a
            // circle meet, so no part of it is left out.
            int inside = 0, outside = 0, wrong = 0;
            std::string firstWrong;
            for (int py = 0; py < r.height(); ++py) {
                for (int px = 0; px < r.width(); ++px) {
                    // Enlarges the pixel by the edge allowance on both sides. The allowance is
                    // added after dividing by the scale, so it is in points: 0.1 points are 0.3 of
                    // a device pixel here, and pixel 0 is tested from -0.1 to about 0.43.
                    const double x0 = px / kScale - kEdge, x1 = (px + 1) / kScale + kEdge;
                    const double y0 = py / kScale - kEdge, y1 = (py + 1) / kScale + kEdge;
                    // Both axes must be near a side, which selects the four corner regions and
                    // skips the straight stretches between them.
                    const bool nearCorner = (x1 < reach || x0 > canvas.size().width - reach) &&
                                            (y1 < reach || y0 > canvas.size().height - reach);
                    if (!nearCorner) continue;
                    // Adds four booleans, one for each corner of the enlarged pixel. The outlines
                    // are convex, so 4 means that the whole pixel lies inside and 0 is taken as
                    // outside. With 1 to 3 the edge passes through it, and its alpha is not
                    // judged.
                    const int held = hostTakes(x0, y0) + hostTakes(x1, y0) + hostTakes(x0, y1) +
                                     hostTakes(x1, y1);
                    const int alpha = testing_support::rawPixel(r.surface.get(), px, py).alpha;
                    if (held == 4) ++inside;
                    if (held == 0) ++outside;
                    const bool isWrong = (held == 4 && alpha != 255) || (held == 0 && alpha != 0);
                    // The increment runs just for wrong pixels, because `&&` stops before it
                    // otherwise. The old value is compared, so the count includes all wrong pixels
                    // while the message keeps the first one.
                    if (isWrong && wrong++ == 0) {
                        firstWrong = "pixel " + std::to_string(px) + "," + std::to_string(py) +
                                     " has alpha " + std::to_string(alpha);
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << name << ": " << firstWrong;
            // Without these minimum counts, a reach that is too small or a host outline that
            // refuses all points would leave nothing to judge, and the check for zero wrong pixels
            // would pass on no evidence. A rectangle fills its corners, so it is not asked for
            // outside pixels.
            EXPECT_GT(inside, 100) << name;
            if (canvas.outline.kind != WidgetCanvas::Shape::rectangle) {
                EXPECT_GT(outside, 100) << name;
            }
        }
    }
}

TEST(PaintBackground, ClearBackgroundLeavesTheCanvasTransparent) {
    const Render r = render(withBackground(Text(Verbatim{"x"}), ColorView(Color::clear())),
                            roundedCanvas(158, 158));
    EXPECT_EQ(r.at({5, 150}).alpha, 0);
    // This point is well inside the outline and below the content area, which ends at y = 142. Its
    // zero alpha must therefore come from the clear background and not from clipping at a corner.
    EXPECT_EQ(r.at({79, 150}).alpha, 0);
}

TEST(PaintProgress, FillCoversTheFractionOfTheTrack) {
    struct Case {
        const char* name;
        double value, total, expectedFraction;
    };
    // A finite value is clamped to the range from 0 to the total, so 1.7 of 1 is full and -0.4 is
    // empty. Infinity is not treated as a very large value: like NaN and a zero total it gives an
    // empty bar.
    const Case cases[] = {
        {"35 %", 0.35, 1, 0.35},
        {"negative is empty", -0.4, 1, 0},
        {"not a number is empty", std::numeric_limits<double>::quiet_NaN(), 1, 0},
        {"above the total is full", 1.7, 1, 1},
        {"value of a larger total", 3, 4, 0.75},
        {"zero total is empty", 0.5, 0, 0},
        {"infinite is empty", std::numeric_limits<double>::infinity(), 1, 0},
    };
    for (const Case& c : cases) {
        const View root = ProgressView(c.value, c.total).tint(kRed).foregroundStyle(kBlue);
        const Render r = render(root, plainCanvas(200, 20), {.scale = 2});
        const Rect bar = r.layout.frame;
        // The expected pixel count below assumes a bar 200 points wide. Stopping here keeps a
        // layout change from showing up as a wrong fraction.
        ASSERT_NEAR(bar.width, 200, 1e-6) << c.name;
        const double middle = bar.y + bar.height / 2;
        // The fill is opaque red, while the track has an alpha of about 51, so the threshold of
        // 200 separates them. The full width is 400 device pixels: 0.35 should give 140 of them
        // and 3 of 4 should give 300, with 3 pixels allowed for the ends of the fill.
        const int filled =
            countInRow(r, middle, 0, 200, [](Pixel p) { return p.alpha > 200 && p.red > 200; });
        EXPECT_NEAR(filled, c.expectedFraction * 400, 3) << c.name;
        // The rest of the track is the foreground colour at low opacity.
        if (c.expectedFraction < 0.9) {
            // x = 190 is right of the fill in the cases that get here, the longest of which ends
            // at 150. The probe divides the alpha out, so blue reads close to 255 although the
            // track is drawn at a fifth of full opacity.
            const Pixel track = r.at({190, middle});
            EXPECT_NEAR(track.alpha, 0.2 * 255, 3) << c.name;
            EXPECT_GT(track.blue, 200) << c.name;
        }
    }
}

TEST(PaintProgress, DefaultTintIsTheSystemAccent) {
    const Render r = render(ProgressView(1, 1), plainCanvas(100, 10), {.scale = 1});
    // A full bar leaves no track showing, and 2 points below its top edge the probe is in the
    // fill. No tint is set on the view, so the colour read is the default one.
    const Pixel p = r.at({50, r.layout.frame.y + 2});
    EXPECT_NEAR(p.red, 0, 3);
    EXPECT_NEAR(p.green, 0.48 * 255, 3);
    EXPECT_NEAR(p.blue, 255, 3);
}

// The ink of a render inside `frame`: the device pixels drawn there, by colour.
struct Ink {
    // Tests compare `matching` or `greyPixels` with `pixels` to say that all the ink has a
    // property. That comparison also holds for an empty frame, so it goes together with a minimum
    // for `pixels`.
    int pixels = 0, greyPixels = 0, matching = 0;
};
// Scans the frame in device pixels, cutting fractions off at both ends, so the right and bottom
// limits are exclusive: 158 points at scale 2 give pixels 0 to 315. The predicate receives
// premultiplied colours, and the frame must lie within the picture since nothing clamps it.
template <class Matches>
Ink inkIn(const Render& r, const Rect& frame, Matches matches) {
    Ink ink;
    for (int y = static_cast<int>(frame.y * r.scale); y < static_cast<int>(frame.maxY() * r.scale);
         ++y) {
        for (int x = static_cast<int>(frame.x * r.scale);
             x < static_cast<int>(frame.maxX() * r.scale); ++x) {
            const Pixel p = testing_support::rawPixel(r.surface.get(), x, y);
            // A fully transparent pixel holds no ink and would pass as grey or as matching black.
            // Skipping it keeps bare canvas out of the counts, while partly covered glyph edges
            // still count.
            if (p.alpha == 0) continue;
            ++ink.pixels;
            if (p.isGrey()) ++ink.greyPixels;
            if (matches(p)) ++ink.matching;
        }
    }
    return ink;
}

TEST(PaintColors, ForegroundIsInheritedAndDefaultsByScheme) {
    const View root =
        VStack(HorizontalAlignment::leading, 4,
               {Text(Verbatim{"Coloured"}).font(Font::headline()),
                Text(Verbatim{"Own colour"}).font(Font::headline()).foregroundStyle(kBlue),
                Text(Verbatim{"Default"}).font(Font::headline())});
    // The red is set on an outer stack, two levels above the texts, so it has to pass through the
    // inner stack to reach them. The wrapper also adds a level to the layout: the texts are under
    // `children[0].children` here, but directly under `children` when `root` is rendered alone
    // below.
    const View coloured = VStack(HorizontalAlignment::leading, 4, {root}).foregroundStyle(kRed);
    const auto isRed = [](Pixel p) { return p.red > 0 && p.green == 0 && p.blue == 0; };
    const auto isBlue = [](Pixel p) { return p.blue > 0 && p.red == 0 && p.green == 0; };
    {
        const Render r = render(coloured, plainCanvas(200, 100), {.scale = 2});
        const auto& texts = r.layout.children[0].children;
        const Ink inherited = inkIn(r, texts[0].frame, isRed);
        EXPECT_GT(inherited.pixels, 50);
        EXPECT_EQ(inherited.matching, inherited.pixels) << "inherited from the outer stack";
        const Ink own = inkIn(r, texts[1].frame, isBlue);
        EXPECT_GT(own.pixels, 50);
        EXPECT_EQ(own.matching, own.pixels) << "a view's own colour wins";
    }
    struct Case {
        const char* name;
        ColorScheme scheme;
        int expectedChannel;
    };
    const Case cases[] = {{"light scheme draws black", ColorScheme::light, 0},
                          {"dark scheme draws white", ColorScheme::dark, 255}};
    for (const Case& c : cases) {
        const Render r = render(root, plainCanvas(200, 100), {.scale = 2, .colorScheme = c.scheme});
        const Rect frame = r.layout.children[2].frame;
        // Premultiplied: black ink is (0, 0, 0, a), white ink is (a, a, a, a).
        const Ink ink = inkIn(r, frame, [&](Pixel p) {
            return p.isGrey(0) && (c.expectedChannel == 0 ? p.red == 0 : p.red == p.alpha);
        });
        EXPECT_GT(ink.pixels, 50) << c.name;
        EXPECT_EQ(ink.matching, ink.pixels) << c.name;
    }
}

TEST(PaintOverflow, ARowLeftNoHeightShowsNothing) {
    // At the largest text size the headlines fill a small widget, and the label row under them
    // is pushed to its bottom edge with no height. Its symbol, sized by its font, must not stand
    // over the headlines; the same row with room shows it.
    const auto widget = [](int headlines) {
        // Makes equal copies of one headline. The label is added after them, so it is the last
        // child of the stack whatever their number, and the lookup with `back()` below depends on
        // that order.
        std::vector<View> titles(static_cast<std::size_t>(headlines),
                                 Text(Verbatim{"Riverside"}).font(Font::headline()).lineLimit(1));
        return VStack(HorizontalAlignment::leading, 6,
                      {std::move(titles),
                       Label(Verbatim{"Map"}, "map").font(Font::caption()).foregroundStyle(kBlue)});
    };
    const auto isBlue = [](Pixel p) { return p.blue > 0 && p.red == 0 && p.green == 0; };
    const WidgetCanvas canvas = plainCanvas(158, 158, 16);
    const Rect whole{0, 0, 158, 158};
    const struct {
        const char* name;
        int headlines;
        bool labelShown;
    } cases[] = {{"room for the label", 1, true}, {"no room left", 3, false}};
    for (const auto& c : cases) {
        const Render r = render(widget(c.headlines), canvas, {.scale = 2},
                                testing_support::textsAt(DynamicTypeSize::accessibility5));
        const LayoutNode& label = r.layout.children.back();
        // Whether three headlines use up the height depends on the font metrics. If they did not,
        // the second case would test a label with room, so the test stops here when the layout
        // does not match the case.
        ASSERT_EQ(label.frame.height > 0, c.labelShown)
            << c.name << ": the layout is not the one this case is for";
        // Searches the whole canvas and not the label's frame, since a frame without height
        // contains no pixels and a symbol drawn beyond it would be missed. Blue is used by the
        // label alone, so any blue pixel belongs to it.
        EXPECT_EQ(inkIn(r, whole, isBlue).matching > 0, c.labelShown) << c.name;
    }
}

// Shared by the mode, scale and file tests. It has a red symbol, a green bar, tinted text and a
// gradient behind them, so a mode that drops colour has something to drop. Tests find views by
// position: the header is child 0 with the symbol as its child 2, and the title is child 1. The
// symbol is the single accentable view, which the accented test depends on.
View colourfulWidget() {
    const Color ink = Color::sRGB(0.5, 0.1, 0.3);
    const View content =
        VStack(HorizontalAlignment::leading, 6,
               {HStack(VerticalAlignment::center, std::nullopt,
                       {Text(LocalizedStringKey("Quellin")).font(Font::headline()), Spacer(0),
                        Image("location.north.fill").foregroundStyle(kRed).widgetAccentable()}),
                Text(Verbatim{"Riverside loop"}).font(Font::headline()),
                ProgressView(0.5, 1).tint(kGreen), Spacer(0),
                Text(LocalizedStringKey("Updated")).font(Font::caption2())})
            .foregroundStyle(ink);
    return withBackground(content, diagonalGradient());
}

TEST(PaintModes, VibrantIsGreyWithoutBackground) {
    const Render r = render(colourfulWidget(), roundedCanvas(158, 158),
                            {.scale = 2, .renderingMode = RenderingMode::vibrant});
    // The predicate accepts everything because this test needs just the total and the grey count.
    // With the background removed, the ink found is content, and a single coloured pixel makes the
    // two counts differ.
    const Ink all = inkIn(r, {0, 0, 158, 158}, [](Pixel) { return true; });
    EXPECT_GT(all.pixels, 500) << "content is drawn";
    EXPECT_EQ(all.greyPixels, all.pixels) << "no pixel is coloured";
    EXPECT_EQ(r.at({79, 150}).alpha, 0) << "the background is removed";
}

TEST(PaintModes, AccentedDrawsOnlyTheAccentGroupInTheTint) {
    const Color tint = Color::sRGB(0, 0, 1);
    const Render r =
        render(colourfulWidget(), roundedCanvas(158, 158),
               {.scale = 2, .renderingMode = RenderingMode::accented, .accentTint = tint});
    const LayoutNode& header = r.layout.children[0];
    const Rect symbol = header.children[2].frame;
    const auto isTint = [](Pixel p) { return p.red == 0 && p.green == 0 && p.blue > 0; };
    const Ink accent = inkIn(r, symbol, isTint);
    EXPECT_GT(accent.pixels, 30);
    EXPECT_EQ(accent.matching, accent.pixels) << "the accentable symbol is in the tint";

    // Counts the tint over the whole canvas and compares it with the count in the symbol's frame.
    // Equal counts mean that no pixel outside that frame carries it. The gradient also ends in
    // blue, so a background left in place would be noticed here as well.
    const Ink everything = inkIn(r, {0, 0, 158, 158}, isTint);
    EXPECT_EQ(everything.matching, accent.matching) << "nothing else carries the tint";
    // In premultiplied form, white at any coverage has its three colour channels equal to its
    // alpha. This accepts antialiased edges and translucent parts, but no grey.
    const auto isWhite = [](Pixel p) {
        return p.red == p.alpha && p.green == p.alpha && p.blue == p.alpha;
    };
    const Ink title = inkIn(r, r.layout.children[1].frame, isWhite);
    EXPECT_GT(title.pixels, 50);
    EXPECT_EQ(title.matching, title.pixels) << "the rest is white, keeping its alpha";
    EXPECT_EQ(r.at({79, 150}).alpha, 0) << "the background is removed";
}

TEST(PaintModes, AccentedHomeWidgetStandsOnTheScreensTintedBackdrop) {
    const Color tint = Color::sRGB(0, 0, 1);
    WidgetCanvas home = roundedCanvas(158, 158);
    home.outline.cornerStyle = WidgetCanvas::CornerStyle::continuous;
    home.hasTintedBackdrop = true;
    const Color backdrop = tintedBackdropColor(tint);
    // The expected pixel comes from the library's own backdrop function, so comparing with it
    // shows that the renderer uses that colour, not that the colour is sensible. The two checks
    // below cover that by asking for a dark colour with more blue than red.
    const Pixel expected{static_cast<int>(std::lround(backdrop.red * 255)),
                         static_cast<int>(std::lround(backdrop.green * 255)),
                         static_cast<int>(std::lround(backdrop.blue * 255)), 255};
    EXPECT_LT(backdrop.red + backdrop.green + backdrop.blue, 0.9) << "dark";
    EXPECT_GT(backdrop.blue, backdrop.red) << "in the tint's hue";

    const Render accented =
        render(colourfulWidget(), home,
               {.scale = 2, .renderingMode = RenderingMode::accented, .accentTint = tint});
    // Opaque across the whole shape, in the backdrop's colour where nothing else is drawn.
    int holes = 0;
    // Samples 79 x 79 points, two apart. A point counts when the one-point square around it lies
    // wholly in the shape, which keeps antialiased edge pixels from being taken for holes.
    for (double y = 1; y < 158; y += 2) {
        for (double x = 1; x < 158; x += 2) {
            if (home.shapeContains(Rect{x - 0.5, y - 0.5, 1, 1}) &&
                accented.at({x, y}).alpha != 255)
                ++holes;
        }
    }
    EXPECT_EQ(holes, 0);
    const Pixel empty = accented.at({79, 150});
    EXPECT_NEAR(empty.red, expected.red, 1) << empty.describe();
    EXPECT_NEAR(empty.green, expected.green, 1) << empty.describe();
    EXPECT_NEAR(empty.blue, expected.blue, 1) << empty.describe();
    EXPECT_EQ(accented.at({1, 1}).alpha, 0) << "outside the corner";

    // Full colour keeps its own background, and a canvas without a backdrop stays clear.
    const Render fullColor = render(colourfulWidget(), home, {.scale = 2, .accentTint = tint});
    // In full colour this point shows the gradient. It lies (79 + 150) / 316, about 0.72, of the
    // way along, where green and blue mix and blue is about 115.
    EXPECT_NE(fullColor.at({79, 150}).blue, expected.blue);
    home.hasTintedBackdrop = false;
    const Render bare =
        render(colourfulWidget(), home,
               {.scale = 2, .renderingMode = RenderingMode::accented, .accentTint = tint});
    EXPECT_EQ(bare.at({79, 150}).alpha, 0);
}

TEST(PaintModes, ColourEmojiKeepNoColourOutsideFullColour) {
    const View root = Text(Verbatim{"🚶🚉"}).font(Font::headline()).foregroundStyle(kRed);
    // Allows a difference of 2 between neighbouring channels, so rounding in premultiplied pixels
    // is not mistaken for colour.
    const auto coloured = [](Pixel p) { return !p.isGrey(2); };
    const Render full = render(root, plainCanvas(100, 40), {.scale = 2});
    // The red foreground style does not have to show up here: the check asks for coloured ink of
    // any hue. It also proves that a colour font is in use, without which the two checks for
    // missing colour below would mean little.
    EXPECT_GT(inkIn(full, full.layout.frame, coloured).matching, 50) << "the emoji's own colours";

    const Render vibrant =
        render(root, plainCanvas(100, 40), {.scale = 2, .renderingMode = RenderingMode::vibrant});
    const Ink grey = inkIn(vibrant, vibrant.layout.frame, coloured);
    EXPECT_GT(grey.pixels, 200);
    EXPECT_EQ(grey.matching, 0) << "desaturated";

    const Render accented =
        render(root, plainCanvas(100, 40), {.scale = 2, .renderingMode = RenderingMode::accented});
    const auto isWhite = [](Pixel p) {
        return p.red == p.alpha && p.green == p.alpha && p.blue == p.alpha;
    };
    // No view is marked accentable, so the emoji belong to the default group. Each pixel must be
    // white at its own alpha, so the picture inside the emoji is lost and its coverage remains.
    const Ink white = inkIn(accented, accented.layout.frame, isWhite);
    EXPECT_GT(white.pixels, 200);
    EXPECT_EQ(white.matching, white.pixels) << "only the emoji's coverage, in the group's white";
}

TEST(PaintRedaction, PlaceholderRedactsEveryTextAndSymbolMarkedOrNot) {
    const View content =
        VStack(HorizontalAlignment::leading, 6,
               {Text(Verbatim{"Route name"}).font(Font::headline()), Image("map"),
                Text(Verbatim{"Public"}).font(Font::headline()).privacySensitive(false)});
    const View root = withBackground(content, ColorView(Color::sRGB(0.9, 0.8, 0.7)));
    const WidgetCanvas canvas = roundedCanvas(200, 158);
    const Render plain = render(root, canvas, {.scale = 2});
    // `render` does not pass the paint options to the layout, so both renders have the same
    // frames. That is why the frames of the plain one can be used to probe the placeholder.
    const Render placeholder = render(root, canvas, {.scale = 2, .placeholder = true});
    for (const LayoutNode& node : {plain.layout.children[0], plain.layout.children[2]}) {
        // A bar is one even colour along its middle, where letters would leave gaps.
        const double middle = node.frame.y + node.frame.height / 2;
        // The reference colour is taken 8 points in, clear of the end of the bar. It is a straight
        // colour, while `countInRow` reads premultiplied ones; the two can be compared because the
        // background is opaque and makes every alpha here 255.
        const Pixel first = placeholder.at({node.frame.x + 8, middle});
        const auto differs = [&](Pixel p) {
            return std::abs(p.red - first.red) > 1 || std::abs(p.green - first.green) > 1 ||
                   std::abs(p.blue - first.blue) > 1;
        };
        EXPECT_EQ(countInRow(placeholder, middle, node.frame.x + 8, node.frame.maxX() - 8, differs),
                  0)
            << *node.drawnText;
        // The same predicate, still with the bar's colour as reference, must find differences in
        // the plain render. This shows that the zero above comes from the bar and not from a probe
        // that misses the text.
        EXPECT_GT(countInRow(plain, middle, node.frame.x + 8, node.frame.maxX() - 8, differs), 4)
            << *node.drawnText;
    }
    const Rect symbol = plain.layout.children[1].frame;
    int changed = 0;
    // Half-point steps at scale 2 advance by one device pixel, so the symbol's frame is covered
    // without gaps.
    for (double y = symbol.y; y < symbol.maxY(); y += 0.5) {
        for (double x = symbol.x; x < symbol.maxX(); x += 0.5) {
            if (plain.at({x, y}).red != placeholder.at({x, y}).red) ++changed;
        }
    }
    EXPECT_GT(changed, 30) << "the symbol becomes a circle";
    EXPECT_EQ(placeholder.at({100, 4}).red, plain.at({100, 4}).red) << "the background stays";
}

TEST(PaintRedaction, PrivacySensitiveContentBecomesPlaceholders) {
    const View content =
        VStack(HorizontalAlignment::leading, 6,
               {Text(Verbatim{"Secret route name"}).font(Font::headline()).privacySensitive(),
                Image("map").privacySensitive(), Text(Verbatim{"Public"}).font(Font::headline())});
    // An even background, so that a placeholder over it is even too.
    const View root = withBackground(content, ColorView(Color::sRGB(0.9, 0.8, 0.7)));
    const WidgetCanvas canvas = roundedCanvas(200, 158);
    const Render plain = render(root, canvas, {.scale = 2});
    const Render redacted = render(root, canvas, {.scale = 2, .redacted = true});
    const auto& nodes = plain.layout.children;

    // Compares the two renders channel by channel without a tolerance. The factor 2 repeats the
    // scale both were rendered at, so it has to change together with them.
    const auto differing = [&](const Rect& frame) {
        int count = 0;
        for (int y = static_cast<int>(frame.y * 2); y < static_cast<int>(frame.maxY() * 2); ++y) {
            for (int x = static_cast<int>(frame.x * 2); x < static_cast<int>(frame.maxX() * 2);
                 ++x) {
                const Pixel a = testing_support::rawPixel(plain.surface.get(), x, y);
                const Pixel b = testing_support::rawPixel(redacted.surface.get(), x, y);
                if (a.red != b.red || a.green != b.green || a.blue != b.blue || a.alpha != b.alpha)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_GT(differing(nodes[0].frame), 200) << "the sensitive text is replaced";
    EXPECT_GT(differing(nodes[1].frame), 50) << "the sensitive symbol is replaced";
    // Zero differences in the unmarked text mean that it was neither redacted nor moved by the
    // redaction around it.
    EXPECT_EQ(differing(nodes[2].frame), 0) << "content not marked stays";
    // This strip is 12 points high and lies within the 16-point top margin, so it holds background
    // and no content.
    EXPECT_EQ(differing({0, 0, 200, 12}), 0) << "the background stays";
    EXPECT_EQ(redacted.at({100, 4}).alpha, 255);

    // A placeholder bar is one even colour along its middle: no glyph shows through it.
    const Rect text = nodes[0].frame;
    const double middle = text.y + text.height / 2;
    const Pixel first = redacted.at({text.x + 12, middle});
    const int uneven = countInRow(redacted, middle, text.x + 12, text.maxX() - 12, [&](Pixel p) {
        return std::abs(p.red - first.red) > 1 || std::abs(p.green - first.green) > 1 ||
               std::abs(p.blue - first.blue) > 1;
    });
    EXPECT_EQ(uneven, 0);
}

TEST(PaintRedaction, UnredactedOptionDrawsSensitiveContentAsIs) {
    const View root = Text(Verbatim{"Secret"}).privacySensitive();
    const Render a = render(root, plainCanvas(100, 40), {.scale = 1});
    const Render b = render(Text(Verbatim{"Secret"}), plainCanvas(100, 40), {.scale = 1});
    // Compares the raw memory, which has to match byte for byte. Both surfaces have the same size
    // and therefore the same stride, so the length worked out from the first fits the second too.
    EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(a.surface.get()),
                             cairo_image_surface_get_data(b.surface.get()),
                             static_cast<std::size_t>(
                                 cairo_image_surface_get_stride(a.surface.get()) * a.height())));
}

TEST(PaintScale, ImageHasScaleTimesTheCanvasInPixels) {
    struct Case {
        const char* name;
        double scale;
        int width, height;
    };
    const Case cases[] = {{"1x", 1, 338, 158}, {"2x", 2, 676, 316}, {"3x", 3, 1014, 474}};
    for (const Case& c : cases) {
        const Render r = render(colourfulWidget(), roundedCanvas(338, 158), {.scale = c.scale});
        EXPECT_EQ(r.width(), c.width) << c.name;
        EXPECT_EQ(r.height(), c.height) << c.name;
        // The same point in points shows the same colour at every scale.
        const Pixel p = r.at({300, 120});
        EXPECT_EQ(p.alpha, 255) << c.name;
    }
}

TEST(PaintFiles, WritesPNGSVGAndPDF) {
    const testing_support::TemporaryDirectory folder;
    const View root = colourfulWidget();
    const WidgetCanvas canvas = roundedCanvas(338, 158);
    // One layout serves the three formats, since neither the format nor the scale takes part in
    // laying out.
    const LayoutNode layout = layoutWidget(root, canvas, testTexts());
    struct Case {
        const char* name;
        ImageFormat format;
        const char* fileName;
        const char* signature;
    };
    const Case cases[] = {{"png", ImageFormat::png, "w.png", "\x89PNG"},
                          {"svg", ImageFormat::svg, "w.svg", "<?xml"},
                          {"pdf", ImageFormat::pdf, "w.pdf", "%PDF"}};
    for (const Case& c : cases) {
        const auto path = folder.path() / c.fileName;
        ASSERT_TRUE(writeWidgetImage(c.format, path, layout, canvas, testTexts(), {.scale = 2}))
            << c.name;
        const std::string bytes = testing_support::readFile(path);
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // a prefix. The case's name then has a second use: it must also be the name by which the
        // format is looked up.
        EXPECT_EQ(bytes.rfind(c.signature, 0), 0u) << c.name;
        EXPECT_EQ(imageFormatNames.valueNamed(c.name), c.format) << c.name;
    }
    // The PNG reads back as the picture that was painted.
    const CairoSurface painted = renderWidgetImage(layout, canvas, testTexts(), {.scale = 2});
    const CairoSurface read(cairo_image_surface_create_from_png((folder.path() / "w.png").c_str()));
    ASSERT_EQ(cairo_surface_status(read.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(read.get()), 676);
    ASSERT_EQ(cairo_image_surface_get_height(read.get()), 316);
    int different = 0;
    for (int y = 0; y < 316; y += 3) {
        for (int x = 0; x < 676; x += 3) {
            const Pixel a = testing_support::rawPixel(painted.get(), x, y);
            const Pixel b = testing_support::rawPixel(read.get(), x, y);
            // A PNG stores straight colours, and Cairo multiplies the alpha back in when it reads
            // one, so a translucent channel may come back off by 1 from rounding. Alpha is stored
            // as it is and has to match exactly.
            if (std::abs(a.red - b.red) > 1 || std::abs(a.green - b.green) > 1 ||
                std::abs(a.blue - b.blue) > 1 || a.alpha != b.alpha) {
                ++different;
            }
        }
    }
    EXPECT_EQ(different, 0);
    // The SVG is in points.
    EXPECT_NE(testing_support::readFile(folder.path() / "w.svg").find("width=\"338pt\""),
              std::string::npos);
}

TEST(PaintFiles, FailedWriteLeavesNothingBehind) {
    const testing_support::TemporaryDirectory folder;
    // An ordinary file used as the parent folder makes the path impossible to create. Together
    // with the folder that does not exist, this gives two separate reasons for a write to fail,
    // tried for each format.
    const auto blocker = folder.write("not-a-folder", "x");
    const View root = Text(Verbatim{"x"});
    const WidgetCanvas canvas = plainCanvas(50, 20);
    const LayoutNode layout = layoutWidget(root, canvas, testTexts());
    for (ImageFormat format : {ImageFormat::png, ImageFormat::svg, ImageFormat::pdf}) {
        EXPECT_FALSE(writeWidgetImage(format, blocker / "w.out", layout, canvas, testTexts(), {}))
            << imageFormatNames.nameOf(format);
        EXPECT_FALSE(writeWidgetImage(format, folder.path() / "missing" / "w.out", layout, canvas,
                                      testTexts(), {}))
            << imageFormatNames.nameOf(format);
    }
    // An existing picture survives a write that cannot happen.
    const auto existing = folder.write("keep.png", "old");
    // The destination is writable here, and it is the canvas without any area that makes the write
    // fail. The old contents must still be there, so the file may not be emptied before a picture
    // is ready.
    EXPECT_FALSE(
        writeWidgetImage(ImageFormat::png, existing, layout, plainCanvas(0, 0), testTexts(), {}));
    EXPECT_EQ(testing_support::readFile(existing), "old");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // The two entries are `not-a-folder` and `keep.png`. The count also shows that the failed
    // writes did not create the `missing` folder.
    EXPECT_EQ(entries, 2u) << "no temporary files are left";
    EXPECT_FALSE(imageFormatNames.valueNamed("jpeg"));
}

TEST(PaintFiles, PNGEncodingRoundTripsTranslucentPixels) {
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 4));
    {
        const CairoContext cr(cairo_create(surface.get()));
        // Gives each column its own colour and alpha, from green at 1/16 to red at full opacity.
        // Alpha starts above zero because a fully transparent pixel keeps no colour to compare.
        // The rectangles fall on whole pixels, so no edge is blended with its neighbour.
        for (int i = 0; i < 16; ++i) {
            cairo_set_source_rgba(cr.get(), i / 15.0, 1 - i / 15.0, 0.5, (i + 1) / 16.0);
            cairo_rectangle(cr.get(), i, 0, 1, 4);
            cairo_fill(cr.get());
        }
    }
    // The drawing has to reach the image memory before anything reads it directly, as the encoder
    // and `rawPixel` do. The context is already destroyed by the end of the block above.
    cairo_surface_flush(surface.get());
    const auto bytes = encodePNG(surface.get());
    ASSERT_TRUE(bytes);
    const testing_support::TemporaryDirectory folder;
    const auto path = folder.write("round.png", *bytes);
    const CairoSurface read(cairo_image_surface_create_from_png(path.c_str()));
    ASSERT_EQ(cairo_surface_status(read.get()), CAIRO_STATUS_SUCCESS);
    for (int x = 0; x < 16; ++x) {
        const Pixel a = testing_support::rawPixel(surface.get(), x, 1);
        const Pixel b = testing_support::rawPixel(read.get(), x, 1);
        EXPECT_EQ(a.alpha, b.alpha) << "column " << x;
        EXPECT_NEAR(a.red, b.red, 1) << "column " << x;
        EXPECT_NEAR(a.green, b.green, 1) << "column " << x;
        EXPECT_NEAR(a.blue, b.blue, 1) << "column " << x;
    }
    EXPECT_FALSE(encodePNG(nullptr));
}

TEST(PaintFiles, APaintedPictureIsThePNGsPixelsAndEncodesToItsBytes) {
    // Taller than one band of rows, so the bands' seams are in it, at each scale.
    const testing_support::TemporaryDirectory folder;
    const View root = colourfulWidget();
    const WidgetCanvas canvas = roundedCanvas(338, 158);
    const LayoutNode layout = layoutWidget(root, canvas, testTexts());
    for (double scale : {1.0, 2.0, 3.0}) {
        const PaintOptions options{.scale = scale};
        const auto path = folder.path() / ("w" + std::to_string(static_cast<int>(scale)) + ".png");
        ASSERT_TRUE(writeWidgetImage(ImageFormat::png, path, layout, canvas, testTexts(), options));
        const std::string written = testing_support::readFile(path);
        // Paints into memory with the same layout, canvas and options as the file, so the pixels
        // and the encoded bytes can both be compared with what was written.
        const std::optional<Picture> painted =
            paintWidgetPicture(layout, canvas, testTexts(), options);
        ASSERT_TRUE(painted) << scale;
        EXPECT_EQ(painted->width, static_cast<int>(std::ceil(338 * scale))) << scale;
        EXPECT_EQ(painted->height, static_cast<int>(std::ceil(158 * scale))) << scale;
        const std::optional<Picture> decoded = decodePNGPicture(written);
        ASSERT_TRUE(decoded) << scale;
        EXPECT_TRUE(*decoded == *painted) << "the file holds the painted pixels at " << scale;
        PNGEncoder encoder(painted->width, painted->height);
        // Hands over the whole picture in one call. Matching the file's bytes shows that the
        // encoded result does not depend on how the rows were divided between calls.
        ASSERT_TRUE(encoder.appendStraightRows(painted->rgba.data(), painted->height));
        EXPECT_EQ(encoder.finish(), written) << "the same bytes at " << scale;
    }
}

TEST(PaintFiles, OnlyWholePNGFilesDecode) {
    const View root = Text(Verbatim{"x"});
    const WidgetCanvas canvas = plainCanvas(40, 20);
    const LayoutNode layout = layoutWidget(root, canvas, testTexts());
    const testing_support::TemporaryDirectory folder;
    const auto path = folder.path() / "x.png";
    ASSERT_TRUE(
        writeWidgetImage(ImageFormat::png, path, layout, canvas, testTexts(), {.scale = 1}));
    const std::string whole = testing_support::readFile(path);
    // The complete file must decode first. Otherwise the refusals below could come from a bad file
    // instead of from what was done to it.
    ASSERT_TRUE(decodePNGPicture(whole));
    EXPECT_FALSE(decodePNGPicture(whole.substr(0, whole.size() / 2))) << "cut short";
    EXPECT_FALSE(decodePNGPicture("")) << "empty";
    EXPECT_FALSE(decodePNGPicture("GIF89a")) << "not a PNG";
    // The same bytes that decoded above are refused once the limit is 10, because the picture is
    // 40 pixels wide at scale 1.
    EXPECT_FALSE(decodePNGPicture(whole, 10)) << "wider than allowed";
}

TEST(PaintModes, ModeNamesRoundTrip) {
    for (RenderingMode mode :
         {RenderingMode::fullColor, RenderingMode::vibrant, RenderingMode::accented}) {
        // Goes from the mode to its name and back, so a missing entry or a name shared by two
        // modes fails for at least one of them.
        EXPECT_EQ(renderingModeNames.valueNamed(renderingModeNames.nameOf(mode)), mode)
            << renderingModeNames.nameOf(mode);
    }
    EXPECT_FALSE(renderingModeNames.valueNamed("tinted"));
    EXPECT_FALSE(renderingModeNames.valueNamed("Accented")) << "names are case-sensitive";
}

}  // namespace
