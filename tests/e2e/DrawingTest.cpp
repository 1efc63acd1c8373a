// What the launcher draws, probed pixel by pixel in real PNG renders: the background gradient,
// the accent colour of the header symbol and the progress fill, and transparency outside the
// widget's outline and around lock-screen content. Frames come from the launcher's own tree.

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

using testing_support::opaque;

constexpr int kScale = 2;

struct Palette {
    Rgba stops[3];
    Rgba accent;
};

const Palette kLight{{opaque(1.0, 0.99, 0.96), opaque(1.0, 0.77, 0.89), opaque(0.78, 1.0, 0.90)},
                     opaque(0.47, 0.15, 0.65)};
const Palette kDark{{opaque(0.23, 0.17, 0.28), opaque(0.38, 0.20, 0.32), opaque(0.14, 0.35, 0.30)},
                    opaque(1.0, 0.7, 0.87)};

/// The colour three evenly spread stops give at `t` (0 at the first stop, 1 at the last).
Rgba gradientAt(const Palette& palette, double t) {
    const double position = std::clamp(t, 0.0, 1.0) * 2;
    const int segment = std::min(1, static_cast<int>(position));
    const double f = position - segment;
    const Rgba& a = palette.stops[segment];
    const Rgba& b = palette.stops[segment + 1];
    const auto mix = [f](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * f));
    };
    return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), 255};
}

/// The points a pixel covers are represented by its centre.
double pixelCentre(double points) {
    return (std::floor(points * kScale) + 0.5) / kScale;
}

/// Which palette each way of asking for light or dark gives.
struct SchemeCase {
    const char* name;
    const char* appearance;
    const char* hostScheme;
    const Palette* palette;
};
const SchemeCase kSchemeCases[] = {
    {"light appearance", "light", "light", &kLight},
    {"dark appearance on a light host", "dark", "light", &kDark},
    {"system on a light host", "system", "light", &kLight},
    {"system on a dark host", "system", "dark", &kDark},
    {"Dark with a capital on a dark host", "Dark", "dark", &kLight},
};

class Drawing : public DrawnWidget {};

TEST_F(Drawing, HomeBackgroundRunsThroughTheSchemesStopsFromCornerToCorner) {
    for (const SchemeCase& c : kSchemeCases) {
        ASSERT_TRUE(write(runningWith({{"appearance", c.appearance}}))) << c.name;
        for (const char* familyName : {"systemSmall", "systemMedium"}) {
            const Family& family = familyNamed(familyName);
            const auto image = picture(familyName, {"--scheme", c.hostScheme}, kScale);
            ASSERT_TRUE(image) << c.name;
            ASSERT_EQ(image->width(), family.width * kScale) << c.name;
            // Ten points in from each corner: inside the rounded outline, outside the content.
            const double w = family.width, h = family.height;
            const struct {
                const char* corner;
                double x, y;
            } probes[] = {{"top-leading", 10, 10},
                          {"bottom-trailing", w - 10, h - 10},
                          {"top-trailing", w - 10, 10},
                          {"bottom-leading", 10, h - 10}};
            for (const auto& p : probes) {
                // The colour changes along the line from (0, 0) to (w, h) in points and stays the
                // same at right angles to it: a point takes the colour of its projection.
                const double t = (pixelCentre(p.x) * w + pixelCentre(p.y) * h) / (w * w + h * h);
                const Rgba expected = gradientAt(*c.palette, t);
                const Rgba& drawn = image->at(p.x, p.y, kScale);
                EXPECT_TRUE(drawn.near(expected, 3) && drawn.alpha == 255)
                    << c.name << ", " << familyName << " " << p.corner << ": drawn "
                    << drawn.describe() << ", expected " << expected.describe();
            }
        }
    }
}

TEST_F(Drawing, MediumTopTrailingCornerIsMostlyTheLastStop) {
    // In a 338 x 158 widget the top-trailing corner lies 82 % of the way from the first stop
    // to the last (12 points in, 80 %), so its colour is nearer the last stop than the middle
    // one; spread over a stretched unit square it would be the middle stop itself.
    const auto distance = [](const Rgba& a, const Rgba& b) {
        return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
    };
    for (const SchemeCase& c : kSchemeCases) {
        ASSERT_TRUE(write(runningWith({{"appearance", c.appearance}}))) << c.name;
        const auto image = picture("systemMedium", {"--scheme", c.hostScheme}, kScale);
        ASSERT_TRUE(image) << c.name;
        const Rgba& corner = image->at(338 - 12, 4, kScale);
        EXPECT_LT(distance(corner, c.palette->stops[2]), distance(corner, c.palette->stops[1]))
            << c.name << ": " << corner.describe();
    }
}

TEST_F(Drawing, HomeCornersAreContinuousNotCircular) {
    ASSERT_TRUE(write(runningSnapshot()));
    constexpr int kFine = 3;
    for (const char* familyName : {"systemSmall", "systemMedium"}) {
        const Family& family = familyNamed(familyName);
        const auto image = picture(familyName, {}, kFine);
        ASSERT_TRUE(image) << familyName;
        const int right = image->width() - 1, bottom = image->height() - 1;
        // The outermost row and column of pixels, 19.7 to 20 points from each corner: a circular
        // corner of radius 22 is still within a tenth of a point of the edge there and covers
        // most of each pixel; a continuous corner has left the edge by more than a pixel.
        const int along = static_cast<int>(20 * kFine) - 1;
        const struct {
            const char* where;
            int x, y;
        } probes[] = {{"top edge near the top-leading corner", along, 0},
                      {"top edge near the top-trailing corner", right - along, 0},
                      {"bottom edge near the bottom-trailing corner", right - along, bottom},
                      {"leading edge near the bottom-leading corner", 0, bottom - along},
                      {"trailing edge near the top-trailing corner", right, along}};
        for (const auto& p : probes) {
            EXPECT_EQ(image->pixel(p.x, p.y).alpha, 0) << familyName << " " << p.where;
        }
        // Beyond the corner the edge is straight, and the widget fills its pixels there.
        EXPECT_EQ(image->pixel(static_cast<int>(40 * kFine), 0).alpha, 255) << familyName;
        EXPECT_EQ(image->pixel(0, static_cast<int>(family.height * kFine / 2)).alpha, 255)
            << familyName;
    }
}

TEST_F(Drawing, HeaderSymbolAndProgressFillTakeTheAccentColour) {
    for (const SchemeCase& c : kSchemeCases) {
        ASSERT_TRUE(write(runningWith({{"appearance", c.appearance}}))) << c.name;
        for (const char* family : {"systemSmall", "systemMedium"}) {
            const json laidOut = tree(family, {"--scheme", c.hostScheme});
            const json* symbol = findNode(laidOut, symbolNamed("location.north.fill"));
            ASSERT_NE(symbol, nullptr) << c.name << ", " << family;
            const auto image = picture(family, {"--scheme", c.hostScheme}, kScale);
            ASSERT_TRUE(image) << c.name;

            const Frame frame = frameOf(*symbol);
            int accentPixels = 0, pixels = 0;
            for (int y = static_cast<int>(frame.y * kScale);
                 y < static_cast<int>(frame.maxY() * kScale); ++y) {
                for (int x = static_cast<int>(frame.x * kScale);
                     x < static_cast<int>(frame.maxX() * kScale); ++x) {
                    ++pixels;
                    if (image->pixel(x, y).near(c.palette->accent, 6)) ++accentPixels;
                }
            }
            // The arrow fills a good part of its square; its edges blend into the background.
            EXPECT_GT(accentPixels, pixels / 6)
                << c.name << ", " << family << ": " << accentPixels << " of " << pixels
                << " pixels of " << frame.describe() << " in the accent colour";

            const json* bar = findNode(laidOut, nodeOfType("ProgressView"));
            ASSERT_NE(bar, nullptr) << c.name;
            const Frame track = frameOf(*bar);
            const Rgba& start = image->at(track.x + 3, track.midY(), kScale);
            EXPECT_TRUE(start.near(c.palette->accent, 6))
                << c.name << ", " << family << ": " << start.describe();
        }
    }
}

TEST_F(Drawing, ProgressFillCoversTheClampedShareOfItsTrack) {
    struct Case {
        const char* name;
        double progress;
        double filled;
    };
    const Case cases[] = {
        {"35 per cent", 0.35, 0.35},
        {"nothing yet", 0, 0},
        {"negative", -0.5, 0},
        {"hugely negative", -1e300, 0},
        {"done", 1, 1},
        {"past the end", 1.7, 1},
        {"hugely past the end", 1e300, 1},
        {"nearly done", 0.9, 0.9},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(write(runningWith({{"progress", c.progress}, {"appearance", "dark"}})))
            << c.name;
        for (const char* family : {"systemSmall", "systemMedium"}) {
            const json laidOut = tree(family);
            const json* bar = findNode(laidOut, nodeOfType("ProgressView"));
            ASSERT_NE(bar, nullptr) << c.name;
            const Frame track = frameOf(*bar);
            const auto image = picture(family, {}, kScale);
            ASSERT_TRUE(image) << c.name;

            const int row = static_cast<int>(track.midY() * kScale);
            const int first = static_cast<int>(std::ceil(track.x * kScale));
            const int last = static_cast<int>(std::floor(track.maxX() * kScale));
            int fillPixels = 0;
            for (int x = first; x < last; ++x) {
                if (image->pixel(x, row).near(kDark.accent, 10)) ++fillPixels;
            }
            const double share = static_cast<double>(fillPixels) / (track.width * kScale);
            // Two points of slack: the fill's rounded end blends with the track.
            EXPECT_NEAR(share, c.filled, 2 / track.width)
                << c.name << ", " << family << " " << track.describe();
        }
    }
}

TEST_F(Drawing, NothingIsDrawnOutsideTheHomeWidgetsRoundedCorners) {
    ASSERT_TRUE(write(runningSnapshot()));
    for (const char* familyName : {"systemSmall", "systemMedium"}) {
        const Family& family = familyNamed(familyName);
        for (const char* scheme : {"light", "dark"}) {
            const auto image = picture(familyName, {"--scheme", scheme}, kScale);
            ASSERT_TRUE(image);
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{image->width() - 1, 0},
                                       std::pair{0, image->height() - 1},
                                       std::pair{image->width() - 1, image->height() - 1}}) {
                EXPECT_EQ(image->pixel(x, y).alpha, 0)
                    << familyName << " " << scheme << " corner pixel " << x << "," << y;
            }
            int wrong = 0;
            std::string first;
            for (int y = 0; y < image->height(); ++y) {
                for (int x = 0; x < image->width(); ++x) {
                    const double depth =
                        depthInside(family, (x + 0.5) / kScale, (y + 0.5) / kScale);
                    const int alpha = image->pixel(x, y).alpha;
                    // Outside the outline nothing shows; inside, the opaque background does.
                    const bool bad = (depth < -0.5 && alpha != 0) ||
                                     (depth > 0.5 + kContinuousCornerInset && alpha != 255);
                    if (bad && wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
                }
            }
            EXPECT_EQ(wrong, 0) << familyName << " " << scheme
                                << ": pixels off the outline, first at " << first;
        }
    }
}

/// The frames of everything a lock-screen family shows.
void collectContent(const json& node, std::vector<Frame>& frames) {
    const std::string type = node.at("type");
    if (type == "Text" || type == "Label" || type == "Image" || type == "ProgressView")
        frames.push_back(frameOf(node));
    for (const json& child : childrenOf(node)) collectContent(child, frames);
}

TEST_F(Drawing, LockScreenFamiliesAreTransparentAroundTheirContent) {
    const json snapshots[] = {runningSnapshot(), runningWith({{"appearance", "dark"}})};
    for (const json& snapshot : snapshots) {
        ASSERT_TRUE(write(snapshot));
        for (const Family& family : declaredFamilies()) {
            if (family.onHomeScreen) continue;
            std::vector<Frame> content;
            collectContent(tree(family.name), content);
            ASSERT_FALSE(content.empty()) << family.name;
            for (const char* mode : {"vibrant", "accented", "fullColor"}) {
                const auto image = picture(family.name, {"--rendering-mode", mode}, kScale);
                ASSERT_TRUE(image) << family.name << " " << mode;
                ASSERT_EQ(image->width(), family.width * kScale) << family.name;
                ASSERT_EQ(image->height(), family.height * kScale) << family.name;
                if (family.shape == Shape::circle) {
                    for (const auto& [x, y] :
                         {std::pair{0, 0}, std::pair{image->width() - 1, 0},
                          std::pair{0, image->height() - 1},
                          std::pair{image->width() - 1, image->height() - 1}}) {
                        EXPECT_EQ(image->pixel(x, y).alpha, 0)
                            << family.name << " " << mode << " corner";
                    }
                }
                int stray = 0, inked = 0;
                std::string first;
                for (int y = 0; y < image->height(); ++y) {
                    for (int x = 0; x < image->width(); ++x) {
                        const double px = (x + 0.5) / kScale, py = (y + 0.5) / kScale;
                        const int alpha = image->pixel(x, y).alpha;
                        if (alpha != 0) ++inked;
                        // Glyphs may reach a little past their text's frame.
                        const bool nearContent =
                            std::any_of(content.begin(), content.end(), [&](const Frame& f) {
                                return px > f.x - 3 && px < f.maxX() + 3 && py > f.y - 3 &&
                                       py < f.maxY() + 3;
                            });
                        if (!nearContent && alpha != 0 && stray++ == 0) {
                            first = std::to_string(px) + "," + std::to_string(py);
                        }
                    }
                }
                EXPECT_EQ(stray, 0) << family.name << " " << mode
                                    << ": ink away from the content, first at " << first;
                EXPECT_GT(inked, 50) << family.name << " " << mode << ": the content is drawn";
            }
        }
    }
}

}  // namespace
}  // namespace drawing_tests
