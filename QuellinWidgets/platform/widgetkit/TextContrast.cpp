#include "QuellinWidgets/platform/widgetkit/TextContrast.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace widgetkit {

namespace {

/// sRGB's transfer curve undone, for each 8-bit value once: a text's frame holds tens of
/// thousands of pixels at three pixels per point, and the power function dominated the audit.
const std::array<double, 256>& linearChannels() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int channel = 0; channel < 256; ++channel) {
            const double c = channel / 255.0;
            values[static_cast<std::size_t>(channel)] =
                c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

double linear(int channel) {
    return linearChannels()[static_cast<std::size_t>(std::clamp(channel, 0, 255))];
}

/// The pixel at (`x`, `y`) as it shows over `backdrop`.
Rgb shown(const ui::Picture& picture, int x, int y, const Rgb& backdrop) {
    const std::uint8_t* p = picture.pixel(x, y);
    const int alpha = p[3];
    Rgb colour;
    for (int i = 0; i < 3; ++i)
        colour[i] = (p[i] * alpha + backdrop[i] * (255 - alpha) + 127) / 255;
    return colour;
}

// The ring of surroundings: this many pixels outside the frame, close enough to share its
// background, far enough to miss the glyphs' anti-aliasing.
constexpr int kRingGap = 1;
constexpr int kRingWidth = 2;
// Neighbours (a symbol, a bar, the glyphs of a row drawn close) may reach into the ring; the
// contrast is taken at this share from the lowest, not at the lowest itself. A background that
// changes across the text, a gradient, still counts by its worse part: it holds far more of the
// ring than this.
constexpr double kStrayShare = 0.25;

}  // namespace

double relativeLuminance(const Rgb& colour) {
    return 0.2126 * linear(colour[0]) + 0.7152 * linear(colour[1]) + 0.0722 * linear(colour[2]);
}

double contrastRatio(const Rgb& a, const Rgb& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double minimumContrast(double pointSize, bool bold) {
    const bool large = pointSize >= 18 || (bold && pointSize >= 14);
    return large ? 3.0 : 4.5;
}

std::optional<TextContrast> measureTextContrast(const ui::Picture& picture, const ui::Rect& frame,
                                                double scale, const Rgb& backdrop) {
    if (!picture.isWellFormed() || !(frame.width > 0) || !(frame.height > 0)) return std::nullopt;
    const int x0 = std::max(0, static_cast<int>(std::floor(frame.x * scale)));
    const int y0 = std::max(0, static_cast<int>(std::floor(frame.y * scale)));
    const int x1 =
        std::min(picture.width, static_cast<int>(std::ceil((frame.x + frame.width) * scale)));
    const int y1 =
        std::min(picture.height, static_cast<int>(std::ceil((frame.y + frame.height) * scale)));
    if (x0 >= x1 || y0 >= y1) return std::nullopt;

    std::vector<Rgb> ring;
    const int outer = kRingGap + kRingWidth;
    for (int y = y0 - outer; y < y1 + outer; ++y) {
        for (int x = x0 - outer; x < x1 + outer; ++x) {
            const bool insideGap =
                x >= x0 - kRingGap && x < x1 + kRingGap && y >= y0 - kRingGap && y < y1 + kRingGap;
            if (insideGap || x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            ring.push_back(shown(picture, x, y, backdrop));
        }
    }
    if (ring.empty()) return std::nullopt;
    double ringLuminance = 0;
    for (const Rgb& colour : ring) ringLuminance += relativeLuminance(colour);
    ringLuminance /= static_cast<double>(ring.size());

    // The ink: where the text covers a pixel whole, it is furthest from its surroundings.
    TextContrast measured;
    double furthest = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb colour = shown(picture, x, y, backdrop);
            const double distance = std::abs(relativeLuminance(colour) - ringLuminance);
            if (distance > furthest) {
                furthest = distance;
                measured.ink = colour;
            }
        }
    }
    std::vector<std::pair<double, Rgb>> contrasts;
    contrasts.reserve(ring.size());
    for (const Rgb& colour : ring)
        contrasts.emplace_back(contrastRatio(measured.ink, colour), colour);
    const std::size_t at =
        static_cast<std::size_t>(kStrayShare * static_cast<double>(contrasts.size()));
    std::nth_element(contrasts.begin(), contrasts.begin() + static_cast<std::ptrdiff_t>(at),
                     contrasts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    measured.ratio = contrasts[at].first;
    measured.background = contrasts[at].second;
    return measured;
}

}  // namespace widgetkit
