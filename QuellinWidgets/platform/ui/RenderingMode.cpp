#include "QuellinWidgets/platform/ui/RenderingMode.hpp"

#include <algorithm>

namespace ui {

double luminance(Color color) {
    return std::clamp(0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue, 0.0, 1.0);
}

Color displayedColor(Color color, RenderingMode mode, bool inAccentGroup, Color accentTint) {
    switch (mode) {
        case RenderingMode::fullColor: return color;
        case RenderingMode::vibrant: {
            const double grey = luminance(color);
            return {grey, grey, grey, color.opacity};
        }
        case RenderingMode::accented:
            if (inAccentGroup) {
                return {accentTint.red, accentTint.green, accentTint.blue, color.opacity * accentTint.opacity};
            }
            return {1, 1, 1, color.opacity};
    }
    return color;
}

}  // namespace ui
