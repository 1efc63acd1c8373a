#include "QuellinWidgets/platform/ui/RenderingMode.hpp"

#include <algorithm>

namespace ui {

double luminance(Color color) {
    return std::clamp(0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue, 0.0, 1.0);
}

Color tintedBackdropColor(Color accentTint) {
    // Our choice; the platform publishes no figure. A quarter of the tint over near-black
    // keeps the accent group's tint clearly lighter than the shape it sits on.
    constexpr double kTintShare = 0.25;
    constexpr Color kBase = Color::sRGB(0.07, 0.07, 0.08);
    const auto mix = [](double base, double tint) {
        return base * (1 - kTintShare) + std::clamp(tint, 0.0, 1.0) * kTintShare;
    };
    return Color::sRGB(mix(kBase.red, accentTint.red), mix(kBase.green, accentTint.green),
                       mix(kBase.blue, accentTint.blue));
}

Color displayedColor(Color color, RenderingMode mode, bool inAccentGroup, Color accentTint) {
    switch (mode) {
        case RenderingMode::fullColor:
            return color;
        case RenderingMode::vibrant: {
            const double grey = luminance(color);
            return {grey, grey, grey, color.opacity};
        }
        case RenderingMode::accented:
            if (inAccentGroup) {
                return {accentTint.red, accentTint.green, accentTint.blue,
                        color.opacity * accentTint.opacity};
            }
            return {1, 1, 1, color.opacity};
    }
    return color;
}

}  // namespace ui
