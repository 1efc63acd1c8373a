#pragma once
// Helpers for the layout, paint and hit-testing tests: an en_US/UTC text resolver, canvases,
// real renders into image surfaces, and pixel probes that read a point (in points) back as
// straight (not premultiplied) RGBA.

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"
#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"
#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"

namespace testing_support {

inline ui::EnvironmentValues testEnvironment() {
    ui::EnvironmentValues environment;
    environment.locale = "en_US";
    environment.timeZone = "UTC";
    return environment;
}

/// A resolver for en_US in UTC; keys without a table read as written.
inline const ui::TextResolver& testTexts() {
    static const ui::TextResolver resolver(testEnvironment());
    return resolver;
}

/// A plain rectangular canvas without margins.
inline ui::WidgetCanvas plainCanvas(double width, double height, double margin = 0) {
    ui::WidgetCanvas canvas;
    canvas.outline.size = {width, height};
    canvas.contentMargin = margin;
    return canvas;
}

struct Pixel {
    int red = 0, green = 0, blue = 0, alpha = 0;
    [[nodiscard]] bool isGrey(int tolerance = 1) const {
        return std::abs(red - green) <= tolerance && std::abs(green - blue) <= tolerance;
    }
    [[nodiscard]] std::string describe() const {
        return "rgba(" + std::to_string(red) + "," + std::to_string(green) + "," +
               std::to_string(blue) + "," + std::to_string(alpha) + ")";
    }
};

/// The pixel at device coordinates (x, y), premultiplied as Cairo stores it.
inline Pixel rawPixel(cairo_surface_t* surface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t word;
    std::memcpy(&word, data + y * stride + 4 * x, 4);
    return {static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
            static_cast<int>(word & 0xFF), static_cast<int>(word >> 24)};
}

/// The straight colour at a point given in points.
inline Pixel pixelAt(cairo_surface_t* surface, double scale, ui::Point point) {
    const int x = static_cast<int>(std::floor(point.x * scale));
    const int y = static_cast<int>(std::floor(point.y * scale));
    Pixel pixel = rawPixel(surface, x, y);
    if (pixel.alpha > 0 && pixel.alpha < 255) {
        pixel.red = pixel.red * 255 / pixel.alpha;
        pixel.green = pixel.green * 255 / pixel.alpha;
        pixel.blue = pixel.blue * 255 / pixel.alpha;
    }
    return pixel;
}

/// A view laid out and painted on a canvas.
struct Render {
    ui::LayoutNode layout;
    ui::CairoSurface surface;
    double scale = 1;

    [[nodiscard]] Pixel at(ui::Point point) const { return pixelAt(surface.get(), scale, point); }
    [[nodiscard]] int width() const { return cairo_image_surface_get_width(surface.get()); }
    [[nodiscard]] int height() const { return cairo_image_surface_get_height(surface.get()); }
};

/// `root` laid out and painted with `texts` (an en_US/UTC resolver unless given).
inline Render render(const ui::View& root, const ui::WidgetCanvas& canvas,
                     ui::PaintOptions options = {}, const ui::TextResolver& texts = testTexts()) {
    Render result;
    result.scale = options.scale;
    result.layout = ui::layoutWidget(root, canvas, texts);
    result.surface = ui::renderWidgetImage(result.layout, canvas, texts, options);
    return result;
}

/// A resolver like `testTexts()` at another text size and, when given, a forced direction.
inline ui::TextResolver textsAt(ui::DynamicTypeSize textSize,
                                std::optional<ui::LayoutDirection> direction = std::nullopt) {
    ui::EnvironmentValues environment = testEnvironment();
    environment.dynamicTypeSize = textSize;
    environment.layoutDirection = direction;
    return ui::TextResolver(environment);
}

inline foundation::URL url(const char* text) {
    return *foundation::URL::fromString(text);
}

}  // namespace testing_support
