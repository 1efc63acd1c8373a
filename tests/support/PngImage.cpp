/*
 * Turns a PNG file into an array of plain pixels that tests can probe, and supplies the tolerance
 * checks and colour conversions for comparing them. Reading decodes into a Cairo surface that
 * lives only for the call; each word of it is unpacked, has its alpha multiplication undone and is
 * appended row by row, the order the index arithmetic of the pixel accessor relies on. Lookups by
 * point scale into that array and clamp to its edges.
 */
#include "support/PngImage.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace testing_support {

namespace {

// Frees the surface on every way out of the read, the early refusals included.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

}  // namespace

// All three pairs are compared because closeness does not carry over: with tolerance 2, the colour
// 10, 12, 14 passes the first two tests, but red and blue are 4 apart.
bool Rgba::isGrey(int tolerance) const {
    return std::abs(red - green) <= tolerance && std::abs(green - blue) <= tolerance &&
           std::abs(red - blue) <= tolerance;
}

bool Rgba::near(const Rgba& other, int tolerance) const {
    return std::abs(red - other.red) <= tolerance && std::abs(green - other.green) <= tolerance &&
           std::abs(blue - other.blue) <= tolerance;
}

std::string Rgba::describe() const {
    return "rgba(" + std::to_string(red) + "," + std::to_string(green) + "," +
           std::to_string(blue) + "," + std::to_string(alpha) + ")";
}

// Clamping comes first, so 1.2 gives 255 rather than 306; halves round up, so 0.5 (127.5) gives
// 128.
int channel(double component) {
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

Rgba opaque(double red, double green, double blue) {
    return {channel(red), channel(green), channel(blue), 255};
}

std::optional<PngImage> PngImage::read(const std::filesystem::path& path) {
    const Surface surface(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo answers a failed read with an error surface rather than null.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    // The loop below takes four bytes a pixel with each channel at a fixed shift, so any other
    // layout is refused rather than misread.
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
    cairo_surface_flush(surface.get());

    PngImage image;
    image.width_ = cairo_image_surface_get_width(surface.get());
    image.height_ = cairo_image_surface_get_height(surface.get());
    // Rows are stepped by the stride, not by 4 * width, because Cairo may pad each row.
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    image.pixels_.reserve(static_cast<std::size_t>(image.width_) *
                          static_cast<std::size_t>(image.height_));
    for (int y = 0; y < image.height_; ++y) {
        for (int x = 0; x < image.width_; ++x) {
            std::uint32_t word;
            // Cairo stores a pixel as one word in the machine's byte order, so the shifts below
            // hold on either endianness.
            std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, sizeof word);
            // The top byte of an RGB24 word is unused, so alpha is set to 255 instead of read.
            Rgba pixel{static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                       static_cast<int>(word & 0xFF),
                       format == CAIRO_FORMAT_RGB24 ? 255 : static_cast<int>(word >> 24)};
            // Cairo keeps colours multiplied by alpha; probes compare the colour as drawn.
            if (pixel.alpha > 0 && pixel.alpha < 255) {
                // Adding half of alpha rounds to the nearest value: 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128.
                pixel.red = std::min(255, (pixel.red * 255 + pixel.alpha / 2) / pixel.alpha);
                pixel.green = std::min(255, (pixel.green * 255 + pixel.alpha / 2) / pixel.alpha);
                pixel.blue = std::min(255, (pixel.blue * 255 + pixel.alpha / 2) / pixel.alpha);
            }
            image.pixels_.push_back(pixel);
        }
    }
    return image;
}

// A point of 10.4 at scale 2 is 20.8 and falls in column 20. Points outside the picture take the
// nearest edge pixel, so the picture needs at least one.
const Rgba& PngImage::at(double x, double y, double scale) const {
    const int column = std::clamp(static_cast<int>(std::floor(x * scale)), 0, width_ - 1);
    const int row = std::clamp(static_cast<int>(std::floor(y * scale)), 0, height_ - 1);
    return pixel(column, row);
}

}  // namespace testing_support
