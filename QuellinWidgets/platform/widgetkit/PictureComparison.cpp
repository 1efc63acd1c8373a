#include "QuellinWidgets/platform/widgetkit/PictureComparison.hpp"

#include <algorithm>
#include <cstdlib>

namespace widgetkit {

namespace {

/// The reference's pixel as a pale grey over white, so the marks stand out and the picture
/// still shows where they are.
void fade(const std::uint8_t* reference, std::uint8_t* out) {
    const int luma = (reference[0] * 77 + reference[1] * 150 + reference[2] * 29) >> 8;
    const int alpha = reference[3];
    // Over white, then a quarter of the way from white to that.
    const int over = (luma * alpha + 255 * (255 - alpha)) / 255;
    const auto pale = static_cast<std::uint8_t>(255 - (255 - over) / 4);
    out[0] = out[1] = out[2] = pale;
    out[3] = 255;
}

}  // namespace

PictureComparison comparePictures(const ui::Picture& reference, const ui::Picture& actual,
                                  int tolerance) {
    PictureComparison result;
    result.sameSize = reference.width == actual.width && reference.height == actual.height &&
                      reference.isWellFormed() && actual.isWellFormed();
    if (!result.sameSize) return result;
    result.pixels =
        static_cast<std::size_t>(reference.width) * static_cast<std::size_t>(reference.height);
    ui::Picture diff{reference.width, reference.height,
                     std::vector<std::uint8_t>(reference.rgba.size())};
    int left = reference.width, top = reference.height, right = -1, bottom = -1;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const std::uint8_t* a = reference.pixel(x, y);
            const std::uint8_t* b = actual.pixel(x, y);
            int largest = 0;
            // A pixel both leave fully transparent is the same whatever colour it keeps.
            if (a[3] != 0 || b[3] != 0) {
                for (int channel = 0; channel < 4; ++channel)
                    largest = std::max(largest, std::abs(int(a[channel]) - int(b[channel])));
            }
            result.largestDifference = std::max(result.largestDifference, largest);
            std::uint8_t* out = diff.pixel(x, y);
            if (largest > tolerance) {
                ++result.differingPixels;
                std::copy(std::begin(kDifferingPixelColour), std::end(kDifferingPixelColour), out);
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            } else {
                fade(a, out);
            }
        }
    }
    if (right >= 0)
        result.differingArea =
            ui::Rect{double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
    result.diff = std::move(diff);
    return result;
}

}  // namespace widgetkit
