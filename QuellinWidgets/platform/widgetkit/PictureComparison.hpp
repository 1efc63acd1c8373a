#pragma once
// A drawn picture compared with its reference, pixel by pixel: a pixel differs when any of its
// four channels is further from the reference's than the tolerance allows, which absorbs the
// last bit of anti-aliasing that other builds of the drawing libraries may round differently.
// Gives the share of pixels that differ and a diff picture: the reference faded to grey, each
// differing pixel in a colour no widget uses. A pure function.

#include <cstddef>
#include <optional>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/Picture.hpp"

namespace widgetkit {

struct PictureComparison {
    /// False when the two sizes differ: then nothing else is compared.
    bool sameSize = false;
    std::size_t differingPixels = 0;
    std::size_t pixels = 0;
    /// The largest difference of one channel anywhere, 0 to 255.
    int largestDifference = 0;
    /// The smallest rectangle, in pixels, holding every differing pixel; nothing when none does.
    std::optional<ui::Rect> differingArea;
    /// The reference faded, with the differing pixels marked; only when the sizes agree.
    std::optional<ui::Picture> diff;

    [[nodiscard]] bool matches() const { return sameSize && differingPixels == 0; }
    /// The share of pixels that differ, 0 to 1; 1 when the sizes differ.
    [[nodiscard]] double share() const {
        if (!sameSize) return 1;
        return pixels == 0 ? 0 : static_cast<double>(differingPixels) / static_cast<double>(pixels);
    }
};

/// The colour that marks a differing pixel in a diff picture (RGBA).
inline constexpr unsigned char kDifferingPixelColour[4] = {255, 0, 170, 255};

/// Compares `actual` with `reference`, a channel allowed to be `tolerance` (0 to 255) away.
[[nodiscard]] PictureComparison comparePictures(const ui::Picture& reference,
                                                const ui::Picture& actual, int tolerance);

}  // namespace widgetkit
