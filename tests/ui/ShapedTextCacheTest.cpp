// The shaped-text cache: a text shaped again with equal arguments is the layout shaped before;
// any argument that changes the shaping gives a layout of its own, as shaping it afresh would;
// the least recently used layout goes first, and one still held stays usable.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/ShapedTextCache.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

namespace {

using namespace ui;

struct Shaping {
    std::string text = "Walk · 2.40 km";
    TextAttributes attributes{Font::body()};
    double scale = 1;
    std::optional<double> wrapWidth = std::nullopt;
    bool rightToLeftLayout = false;
};

std::shared_ptr<const TextLayout> shape(ShapedTextCache& cache, const FontSession& fonts,
                                        const Shaping& s) {
    return cache.shaped(fonts, s.text, s.attributes, s.scale, s.wrapWidth, s.rightToLeftLayout);
}

TEST(ShapedTextCache, EqualArgumentsGiveTheLayoutShapedBefore) {
    const FontSession fonts = FontLibrary::shared().session("en_US");
    ShapedTextCache cache(8);
    const Shaping shaping;
    const auto first = shape(cache, fonts, shaping);
    EXPECT_EQ(shape(cache, fonts, shaping), first);
    // Through the session, as layout and painting reach it: the library's own cache.
    EXPECT_EQ(fonts.shaped("Route running", {Font::headline()}, 0.9, std::nullopt),
              fonts.shaped("Route running", {Font::headline()}, 0.9, std::nullopt));
}

TEST(ShapedTextCache, EachArgumentThatShapesDifferentlyGetsALayoutOfItsOwn) {
    const FontSession fonts = FontLibrary::shared().session("en_US");
    const Shaping base;
    Shaping tracked = base, digits = base, larger = base, smaller = base, wrapped = base,
            mirrored = base, other = base, bold = base;
    tracked.attributes.tracking = 1;
    digits.attributes.monospacedDigit = true;
    larger.attributes.textSize = DynamicTypeSize::accessibility3;
    smaller.scale = 0.8;
    wrapped.text = "Walk a long way round the lake · 2.40 km";
    wrapped.wrapWidth = 60;
    mirrored = wrapped;
    mirrored.rightToLeftLayout = true;
    other.text = "Walk · 2.41 km";
    bold.attributes.font = Font::body().weight(Font::Weight::bold);
    const struct {
        const char* name;
        Shaping shaping;
    } cases[] = {{"tracking", tracked},   {"tabular digits", digits},
                 {"text size", larger},   {"scale", smaller},
                 {"wrap width", wrapped}, {"right-to-left layout", mirrored},
                 {"another text", other}, {"another weight", bold}};
    ShapedTextCache cache(64);
    const auto plain = shape(cache, fonts, base);
    for (const auto& c : cases) {
        const auto layout = shape(cache, fonts, c.shaping);
        EXPECT_NE(layout, plain) << c.name;
        const TextLayout fresh(fonts, c.shaping.text, c.shaping.attributes, c.shaping.scale,
                               c.shaping.wrapWidth, c.shaping.rightToLeftLayout);
        EXPECT_EQ(layout->size(), fresh.size()) << c.name;
        EXPECT_EQ(layout->lineRects(), fresh.lineRects()) << c.name;
    }
    // Wrapped lines stand at the right in a right-to-left layout: the two must not be mixed up.
    EXPECT_NE(shape(cache, fonts, wrapped)->lineRects(),
              shape(cache, fonts, mirrored)->lineRects());
}

TEST(ShapedTextCache, ASessionOfAnotherLanguageShapesAnew) {
    ShapedTextCache cache(8);
    const Shaping han{.text = "直", .attributes = {Font::body()}};
    std::shared_ptr<const TextLayout> japanese;
    {
        const FontSession fonts = FontLibrary::shared().session("ja_JP");
        japanese = shape(cache, fonts, han);
    }
    const FontSession fonts = FontLibrary::shared().session("zh_CN");
    EXPECT_NE(shape(cache, fonts, han), japanese);
}

TEST(ShapedTextCache, TheLeastRecentlyUsedGoesFirstAndAHeldLayoutStaysUsable) {
    const FontSession fonts = FontLibrary::shared().session("en_US");
    ShapedTextCache cache(2);
    const Shaping a{.text = "A"}, b{.text = "B"}, c{.text = "C"};
    const auto heldA = shape(cache, fonts, a);
    const auto heldB = shape(cache, fonts, b);
    EXPECT_EQ(shape(cache, fonts, a), heldA);  // A is now the more recently used
    (void)shape(cache, fonts, c);              // and B makes room for C
    EXPECT_EQ(shape(cache, fonts, a), heldA);
    const auto reshapedB = shape(cache, fonts, b);
    EXPECT_NE(reshapedB, heldB);
    EXPECT_EQ(heldB->size(), reshapedB->size());
    EXPECT_GT(heldB->size().width, 0);
}

TEST(ShapedTextCache, ACacheOfNoCapacityShapesEveryTime) {
    const FontSession fonts = FontLibrary::shared().session("en_US");
    ShapedTextCache cache(0);
    const Shaping shaping;
    EXPECT_NE(shape(cache, fonts, shaping), shape(cache, fonts, shaping));
}

}  // namespace
