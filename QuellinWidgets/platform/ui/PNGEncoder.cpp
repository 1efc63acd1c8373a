/*
 * Encodes a Cairo image surface into a PNG held in a string. `encodePNG` checks the surface and
 * owns the libpng structures, the row buffer and the output; `encodeRows` then converts and writes
 * one row at a time, with libpng handing its bytes to `appendToString`. A libpng error jumps back
 * into `encodeRows`, which returns false, and any partial output is dropped.
 */
#include "QuellinWidgets/platform/ui/PNGEncoder.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ui {

namespace {

// libpng reports errors by longjmp; the encoder below keeps nothing that needs a destructor
// between setjmp and the calls that may jump, except what the guard releases.
class PNGWriteGuard {
public:
    PNGWriteGuard() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    // Also runs after a half-failed construction: libpng accepts a null write struct here, and a
    // missing info struct is passed as null.
    ~PNGWriteGuard() { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }
    PNGWriteGuard(const PNGWriteGuard&) = delete;
    PNGWriteGuard& operator=(const PNGWriteGuard&) = delete;

    [[nodiscard]] png_structp png() const { return png_; }
    [[nodiscard]] png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_ = nullptr;
};

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// The output is a string in memory, so there is nothing to flush.
void flushNothing(png_structp) {}

// Cairo keeps premultiplied native-endian ARGB words; PNG wants straight RGBA bytes.
void unpremultiplyRow(const unsigned char* source, int width, bool hasAlpha, unsigned char* target) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        // Copying the word reads it in native byte order, so the shifts below hold on either
        // endianness, and needs no alignment of the source.
        std::memcpy(&pixel, source + 4 * x, 4);
        // In RGB24 the top byte is unused and may hold anything, so the pixel is taken as opaque.
        const unsigned alpha = hasAlpha ? (pixel >> 24) & 0xFF : 0xFF;
        unsigned red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        // Zero alpha would divide by zero, and full alpha needs no change. Adding half the divisor
        // rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. A premultiplied
        // channel is at most its alpha, so the result stays within 255.
        if (alpha != 0 && alpha != 0xFF) {
            red = (red * 255 + alpha / 2) / alpha;
            green = (green * 255 + alpha / 2) / alpha;
            blue = (blue * 255 + alpha / 2) / alpha;
        }
        unsigned char* out = target + 4 * x;
        out[0] = static_cast<unsigned char>(red);
        out[1] = static_cast<unsigned char>(green);
        out[2] = static_cast<unsigned char>(blue);
        out[3] = static_cast<unsigned char>(alpha);
    }
}

// `row` and `out` belong to the caller so that a jump skips no destructor of theirs. `row` must
// hold four bytes for each pixel of the width.
[[nodiscard]] bool encodeRows(const PNGWriteGuard& guard, cairo_surface_t* surface, int compressionLevel,
                              std::vector<unsigned char>& row, std::string& out) {
    png_structp png = guard.png();
    png_infop info = guard.info();
    // Must come before the libpng calls below, as an error in them returns here a second time with
    // a nonzero value.
    if (setjmp(png_jmpbuf(png))) return false;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* pixels = cairo_image_surface_get_data(surface);

    png_set_write_fn(png, &out, appendToString, flushNothing);
    png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the surface's stride, which may exceed four bytes times the width;
        // the widened product avoids int overflow on large surfaces.
        unpremultiplyRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, hasAlpha, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

std::optional<std::string> encodePNG(cairo_surface_t* surface, int compressionLevel) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return std::nullopt;
    }
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
    // Finishes pending drawing, so that the pixels read directly afterwards are current.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // PNG has no empty images, so a surface without pixels yields nothing.
    if (width <= 0 || height <= 0) return std::nullopt;

    const PNGWriteGuard guard;
    if (guard.png() == nullptr || guard.info() == nullptr) return std::nullopt;
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    std::string out;
    if (!encodeRows(guard, surface, compressionLevel, row, out)) return std::nullopt;
    return out;
}

}  // namespace ui
