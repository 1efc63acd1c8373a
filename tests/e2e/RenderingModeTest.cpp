// The host's rendering modes and redaction, probed in real renders: accented draws only the
// accent group in the tint colour and everything else in white, at home on the screen's dark
// tinted backdrop; vibrant leaves no colour at all; redaction replaces the texts with bars and
// keeps the background.

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

constexpr int kScale = 2;
/// The platform's accent colour, which the host tints the accent group with.
const Rgba kTint = testing_support::opaque(0.0, 0.48, 1.0);

/// Pixels solid enough that their colour means something (edges blend into what is behind).
constexpr int kSolid = 128;

/// True when `p` is `from` mixed with some of `to` (each channel on the way, by one share),
/// within `tolerance`: how an edge of something drawn in `to` over `from` comes out.
bool isBlend(const Rgba& p, const Rgba& from, const Rgba& to, int tolerance) {
    const int spans[] = {to.red - from.red, to.green - from.green, to.blue - from.blue};
    const int offsets[] = {p.red - from.red, p.green - from.green, p.blue - from.blue};
    int widest = 0;
    for (int i = 1; i < 3; ++i) {
        if (std::abs(spans[i]) > std::abs(spans[widest])) widest = i;
    }
    if (spans[widest] == 0) return p.near(from, tolerance);
    const double share = std::clamp(static_cast<double>(offsets[widest]) / spans[widest], 0.0, 1.0);
    for (int i = 0; i < 3; ++i) {
        if (std::abs(offsets[i] - share * spans[i]) > tolerance) return false;
    }
    return true;
}

class RenderingModes : public DrawnWidget {};

TEST_F(RenderingModes, AccentedHomeFamiliesStandOnTheTintedBackdrop) {
    for (const char* appearance : {"light", "dark"}) {
        ASSERT_TRUE(write(runningWith({{"appearance", appearance}})));
        for (const char* familyName : {"systemSmall", "systemMedium"}) {
            const Family& family = familyNamed(familyName);
            const std::string where = std::string(familyName) + ", " + appearance;
            const json laidOut = tree(familyName);
            const json* symbol = findNode(laidOut, symbolNamed("location.north.fill"));
            ASSERT_NE(symbol, nullptr) << where;
            const auto image = picture(familyName, {"--rendering-mode", "accented"}, kScale);
            ASSERT_TRUE(image) << where;

            // A dark shape in the tint's hue fills the whole outline, so the picture stands on
            // its own on any page; nothing shows outside it.
            const Rgba backdrop = image->at(10, family.height - 6, kScale);
            EXPECT_LT(backdrop.red + backdrop.green + backdrop.blue, 3 * 96)
                << where << ": " << backdrop.describe();
            EXPECT_GT(backdrop.blue, backdrop.red) << where << ": " << backdrop.describe();
            int holes = 0, spills = 0;
            for (int y = 0; y < image->height(); ++y) {
                for (int x = 0; x < image->width(); ++x) {
                    const double depth =
                        depthInside(family, (x + 0.5) / kScale, (y + 0.5) / kScale);
                    const int alpha = image->pixel(x, y).alpha;
                    if (depth > 0.5 + kContinuousCornerInset && alpha != 255) ++holes;
                    if (depth < -0.5 && alpha != 0) ++spills;
                }
            }
            EXPECT_EQ(holes, 0) << where << ": pixels of the shape left open";
            EXPECT_EQ(spills, 0) << where << ": pixels outside the outline";

            // The header symbol, the only accentable view, is in the tint, blending into the
            // backdrop at its edges.
            const PixelRect inSymbol = pixelsOf(frameOf(*symbol), *image, kScale);
            int tinted = 0, untinted = 0;
            for (int y = inSymbol.y0; y < inSymbol.y1; ++y) {
                for (int x = inSymbol.x0; x < inSymbol.x1; ++x) {
                    const Rgba& p = image->pixel(x, y);
                    if (p.near(kTint, 8)) {
                        ++tinted;
                    } else if (!isBlend(p, backdrop, kTint, 6)) {
                        ++untinted;
                    }
                }
            }
            EXPECT_GT(tinted, 40) << where << ": the header symbol carries the tint";
            EXPECT_EQ(untinted, 0) << where << ": the whole symbol is one colour";

            // Everything else is the default group: white on the backdrop, or a blend of the two.
            const PixelRect nearSymbol = pixelsOf(frameOf(*symbol), *image, kScale, 1);
            int white = 0, other = 0;
            std::string first;
            for (int y = 0; y < image->height(); ++y) {
                for (int x = 0; x < image->width(); ++x) {
                    if (x >= nearSymbol.x0 && x < nearSymbol.x1 && y >= nearSymbol.y0 &&
                        y < nearSymbol.y1)
                        continue;
                    const Rgba& p = image->pixel(x, y);
                    if (p.alpha < 255) continue;  // the outline's edge
                    if (p.near({255, 255, 255, 255}, 2)) ++white;
                    if (!isBlend(p, backdrop, {255, 255, 255, 255}, 6) && other++ == 0)
                        first = p.describe();
                }
            }
            EXPECT_GT(white, 300) << where << ": texts are drawn in white";
            EXPECT_EQ(other, 0) << where << ": pixels neither white nor backdrop, first " << first;
        }
    }
}

TEST_F(RenderingModes, AccentedLockScreenFamiliesTintTheirAccentableStackOnly) {
    ASSERT_TRUE(write(runningSnapshot()));
    struct Case {
        const char* family;
        bool accentable;  // the whole layout belongs to the accent group
    };
    const Case cases[] = {
        {"accessoryCircular", true}, {"accessoryRectangular", false}, {"accessoryInline", false}};
    for (const Case& c : cases) {
        const auto image = picture(c.family, {"--rendering-mode", "accented"}, kScale);
        ASSERT_TRUE(image) << c.family;
        int tinted = 0, white = 0, other = 0;
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                const Rgba& p = image->pixel(x, y);
                if (p.alpha < kSolid) continue;
                if (p.near(kTint, 8)) {
                    ++tinted;
                } else if (p.isGrey(2)) {
                    ++white;
                } else {
                    ++other;
                }
            }
        }
        EXPECT_EQ(other, 0) << c.family;
        if (c.accentable) {
            EXPECT_GT(tinted, 40) << c.family;
            EXPECT_EQ(white, 0) << c.family;
        } else {
            EXPECT_EQ(tinted, 0) << c.family;
            EXPECT_GT(white, 40) << c.family;
        }
    }
}

TEST_F(RenderingModes, VibrantLeavesNoColour) {
    const json snapshots[] = {runningSnapshot(),
                              runningWith({{"appearance", "dark"}, {"routeState", "paused"}})};
    for (const json& snapshot : snapshots) {
        ASSERT_TRUE(write(snapshot));
        for (const Family& family : declaredFamilies()) {
            // The lock-screen families are vibrant unless told otherwise; the others are asked.
            std::vector<std::string> options;
            if (family.onHomeScreen) options = {"--rendering-mode", "vibrant"};
            for (const char* scheme : {"light", "dark"}) {
                options.insert(options.end(), {"--scheme", scheme});
                const auto image = picture(family.name, options, kScale);
                options.resize(options.size() - 2);
                ASSERT_TRUE(image) << family.name;
                int coloured = 0, drawn = 0;
                std::string first;
                for (int y = 0; y < image->height(); ++y) {
                    for (int x = 0; x < image->width(); ++x) {
                        const Rgba& p = image->pixel(x, y);
                        if (p.alpha == 0) continue;
                        ++drawn;
                        if (!p.isGrey(2) && coloured++ == 0) first = p.describe();
                    }
                }
                EXPECT_GT(drawn, 50) << family.name << " " << scheme;
                EXPECT_EQ(coloured, 0)
                    << family.name << " " << scheme << ": first coloured pixel " << first;
                if (family.onHomeScreen) {
                    // The background goes: the lock screen's wallpaper shows through.
                    EXPECT_EQ(image->at(10, 10, kScale).alpha, 0) << family.name << " " << scheme;
                }
            }
        }
    }
}

TEST_F(RenderingModes, RedactionShowsBarsInsteadOfTextsAndKeepsTheBackground) {
    ASSERT_TRUE(write(runningSnapshot()));
    for (const Family& family : declaredFamilies()) {
        const json laidOut = tree(family.name);
        const std::vector<DrawnText> texts = drawnTexts(laidOut);
        // Without a background (accented at home, on its even backdrop; vibrant on the lock
        // screen) ink shows alone.
        const char* mode = family.onHomeScreen ? "accented" : "vibrant";
        const auto plain = picture(family.name, {"--rendering-mode", mode}, kScale);
        const auto redacted =
            picture(family.name, {"--rendering-mode", mode, "--redacted"}, kScale);
        ASSERT_TRUE(plain && redacted) << family.name;
        std::optional<Rgba> backdrop;
        if (family.onHomeScreen) backdrop = plain->at(10, family.height - 6, kScale);
        for (const DrawnText& text : texts) {
            if (text.isLabel || text.drawn.size() < 2)
                continue;  // a label's row also holds its symbol
            const PixelRect box = pixelsOf(text.frame(), *plain, kScale);
            const std::string what = std::string(family.name) + " \"" + text.drawn + "\"";
            // Letters leave gaps along a row; a placeholder bar is one stretch of ink.
            EXPECT_GE(mostRunsPerRow(*plain, box, backdrop), 2) << what << " drawn plainly";
            EXPECT_EQ(mostRunsPerRow(*redacted, box, backdrop), 1) << what << " redacted";
        }
    }

    // In full colour the texts change and the background stays as it was.
    for (const char* familyName : {"systemSmall", "systemMedium"}) {
        const Family& family = familyNamed(familyName);
        const json laidOut = tree(familyName);
        const auto plain = picture(familyName, {}, kScale);
        const auto redacted = picture(familyName, {"--redacted"}, kScale);
        ASSERT_TRUE(plain && redacted) << familyName;
        for (const auto& [x, y] :
             {std::pair{10.0, 10.0}, std::pair{family.width - 10, family.height - 10},
              std::pair{family.width - 10, 10.0}, std::pair{10.0, family.height - 10}}) {
            const Rgba& before = plain->at(x, y, kScale);
            const Rgba& after = redacted->at(x, y, kScale);
            EXPECT_TRUE(before.near(after, 1) && before.alpha == after.alpha)
                << familyName << " at " << x << "," << y << ": " << before.describe() << " became "
                << after.describe();
        }
        for (const DrawnText& text : drawnTexts(laidOut)) {
            const PixelRect box = pixelsOf(text.frame(), *plain, kScale);
            int differing = 0;
            for (int y = box.y0; y < box.y1; ++y) {
                for (int x = box.x0; x < box.x1; ++x) {
                    if (!plain->pixel(x, y).near(redacted->pixel(x, y), 8)) ++differing;
                }
            }
            const int pixels = (box.x1 - box.x0) * (box.y1 - box.y0);
            EXPECT_GT(differing, pixels / 20)
                << familyName << " \"" << text.drawn << "\": " << differing << " of " << pixels
                << " pixels changed";
        }
    }
}

}  // namespace
}  // namespace drawing_tests
