#include "QuellinWidgets/platform/ui/drawing/Redaction.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {
// Bars a little thinner than a line read as lines of text rather than as one block.
constexpr double kBarHeightToLineHeight = 0.7;
constexpr double kPlaceholderOpacity = 0.35;
constexpr double kSymbolPlaceholderToSide = 0.8;
}  // namespace

Color placeholderColor(Color foreground) {
    return {foreground.red, foreground.green, foreground.blue,
            foreground.opacity * kPlaceholderOpacity};
}

// The radius is half the shorter side, so a 40 by 10 rect gets round ends of radius 5 and a square
// becomes a circle.
void fillCapsule(cairo_t* cr, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const double radius = std::min(rect.width, rect.height) / 2;
    // Without a new sub-path, the first arc would be joined by a line to any current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, rect.maxX() - radius, rect.y + radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, std::numbers::pi / 2);
    cairo_arc(cr, rect.x + radius, rect.maxY() - radius, radius, std::numbers::pi / 2,
              std::numbers::pi);
    cairo_arc(cr, rect.x + radius, rect.y + radius, radius, std::numbers::pi,
              3 * std::numbers::pi / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void drawTextPlaceholder(cairo_t* cr, const std::vector<Rect>& lines, Point origin,
                         double maxWidth) {
    for (const Rect& line : lines) {
        const double height = line.height * kBarHeightToLineHeight;
        // An empty line still shows that a text is there.
        const double width = std::clamp(line.width, height, std::max(height, maxWidth));
        fillCapsule(
            cr, {origin.x + line.x, origin.y + line.y + (line.height - height) / 2, width, height});
    }
}

void drawSymbolPlaceholder(cairo_t* cr, const Rect& symbol) {
    const double radius = std::min(symbol.width, symbol.height) * kSymbolPlaceholderToSide / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, symbol.x + symbol.width / 2, symbol.y + symbol.height / 2, radius, 0,
              2 * std::numbers::pi);
    cairo_fill(cr);
}

}  // namespace ui
