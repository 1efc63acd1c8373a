// Contrast measured on drawn pixels, on small pictures whose colours are known: WCAG's ratio
// for known pairs, the ink found where a glyph covers its pixels whole, the worst background
// around a text on a gradient, transparent pixels over the backdrop, and stray pixels ignored.

#include <gtest/gtest.h>

#include "QuellinWidgets/platform/widgetkit/TextContrast.hpp"

namespace {

using widgetkit::Rgb;

/// A picture of `width` x `height` in `background`, opaque.
ui::Picture filled(int width, int height, const Rgb& background, int alpha = 255) {
    ui::Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width * height) * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(background[i]);
            p[3] = std::uint8_t(alpha);
        }
    }
    return picture;
}

void paint(ui::Picture& picture, int x0, int y0, int x1, int y1, const Rgb& colour) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(colour[i]);
            p[3] = 255;
        }
    }
}

TEST(TextContrast, TheRatioIsWCAGs) {
    struct Case {
        const char* name;
        Rgb a, b;
        double ratio;
    };
    const Case cases[] = {
        {"black on white", {0, 0, 0}, {255, 255, 255}, 21.0},
        {"the same colour", {120, 30, 200}, {120, 30, 200}, 1.0},
        {"#777 on white, just under AA", {0x77, 0x77, 0x77}, {255, 255, 255}, 4.478},
        {"#767676 on white, just over AA", {0x76, 0x76, 0x76}, {255, 255, 255}, 4.542},
        {"order does not matter", {255, 255, 255}, {0x76, 0x76, 0x76}, 4.542},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(widgetkit::contrastRatio(c.a, c.b), c.ratio, 0.01) << c.name;

    struct Size {
        double points;
        bool bold;
        double minimum;
    };
    const Size sizes[] = {
        {17, false, 4.5}, {18, false, 3}, {14, true, 3}, {13.9, true, 4.5}, {40, false, 3}};
    for (const Size& s : sizes) {
        EXPECT_EQ(widgetkit::minimumContrast(s.points, s.bold), s.minimum)
            << s.points << (s.bold ? " bold" : "");
    }
}

TEST(TextContrast, MeasuredOnThePixelsOfTheTextAndAroundIt) {
    const Rgb white{255, 255, 255}, grey{0x77, 0x77, 0x77}, black{0, 0, 0}, dark{0x1b, 0x20, 0x33};
    struct Case {
        const char* name;
        ui::Picture picture;
        double ratio;
    };
    std::vector<Case> cases;
    {
        // A glyph's stem, fully covered in its middle, anti-aliased at its sides.
        ui::Picture p = filled(40, 30, white);
        paint(p, 14, 10, 16, 20, {0xbb, 0xbb, 0xbb});
        paint(p, 16, 10, 19, 20, grey);
        paint(p, 19, 10, 21, 20, {0xdd, 0xdd, 0xdd});
        cases.push_back({"grey ink found where it covers whole", p, 4.478});
    }
    {
        // Light on the left, darker to the right: the worst side counts.
        ui::Picture p = filled(40, 30, white);
        paint(p, 20, 0, 40, 30, {0x99, 0x99, 0x99});
        paint(p, 12, 12, 28, 16, black);
        cases.push_back({"the worst background around", p,
                         widgetkit::contrastRatio(black, {0x99, 0x99, 0x99})});
    }
    {
        // A lock-screen picture: white ink on nothing, shown over the dark backdrop.
        ui::Picture p = filled(40, 30, {0, 0, 0}, 0);
        paint(p, 12, 12, 28, 16, white);
        cases.push_back(
            {"transparent over the backdrop", p, widgetkit::contrastRatio(white, dark)});
    }
    {
        // One red pixel of a neighbour in the ring does not decide it.
        ui::Picture p = filled(40, 30, white);
        paint(p, 12, 12, 28, 16, black);
        paint(p, 8, 11, 9, 12, {255, 0, 0});
        cases.push_back({"a stray pixel around", p, 21.0});
    }
    for (const Case& c : cases) {
        // The text's frame in points at 1 pixel per point: the box around the ink.
        const std::optional<widgetkit::TextContrast> measured =
            widgetkit::measureTextContrast(c.picture, {10, 8, 20, 14}, 1, dark);
        ASSERT_TRUE(measured) << c.name;
        EXPECT_NEAR(measured->ratio, c.ratio, 0.02) << c.name;
    }
    EXPECT_FALSE(widgetkit::measureTextContrast(filled(10, 10, white), {20, 20, 5, 5}, 1, dark))
        << "a frame outside the picture";
    EXPECT_FALSE(widgetkit::measureTextContrast(filled(10, 10, white), {2, 2, 0, 5}, 1, dark))
        << "an empty frame";
}

}  // namespace
