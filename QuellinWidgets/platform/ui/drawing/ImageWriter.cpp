#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "QuellinWidgets/platform/ui/drawing/PNGEncoder.hpp"
#include "foundation/Data.hpp"
#include "foundation/URL.hpp"

namespace ui {

namespace {

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Vector pages are made in memory first, so that the file is written in one atomic step.
[[nodiscard]] std::optional<std::string> vectorBytes(ImageFormat format, const LayoutNode& layout,
                                                     const WidgetCanvas& canvas,
                                                     const TextResolver& texts,
                                                     const PaintOptions& options) {
    std::string bytes;
    {
        CairoSurface surface(
            format == ImageFormat::svg
                ? cairo_svg_surface_create_for_stream(appendToString, &bytes, canvas.size().width,
                                                      canvas.size().height)
                : cairo_pdf_surface_create_for_stream(appendToString, &bytes, canvas.size().width,
                                                      canvas.size().height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        if (format == ImageFormat::svg)
            cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
        {
            const CairoContext cr(cairo_create(surface.get()));
            PaintOptions inPoints = options;
            inPoints.scale = 1;
            paintWidget(cr.get(), layout, canvas, texts, inPoints);
            if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        }
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    }
    return bytes;
}

// The picture is painted and encoded a band of rows at a time, so that only one band of
// pixels is ever held: a medium widget at 3x is 1.9 MB as one surface, a quarter of that in
// bands. Bands start on whole device rows; even so, the band height moves pixman's gradient
// rounding by one level in places, so it stays fixed to keep pictures the same from release
// to release.
constexpr int kBandRows = 128;

// The band's pixels in a mapping of their own, returned to the system when the picture is
// done. From malloc they would stay in the heap for good (glibc serves a block this size from
// the heap once one like it was freed), and count in the process's peak with everything that
// comes after; a medium widget's band is half a megabyte.
class BandPixels {
  public:
    explicit BandPixels(std::size_t bytes)
        : bytes_(bytes),
          data_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
    ~BandPixels() {
        if (data_ != MAP_FAILED) munmap(data_, bytes_);
    }
    BandPixels(const BandPixels&) = delete;
    BandPixels& operator=(const BandPixels&) = delete;

    /// The pixels; null when the mapping could not be made.
    [[nodiscard]] unsigned char* data() const {
        return data_ == MAP_FAILED ? nullptr : static_cast<unsigned char*>(data_);
    }

  private:
    std::size_t bytes_;
    void* data_;
};

/// The picture's size in pixels at the paint scale; nothing for a canvas or scale that has none.
struct PixelSize {
    int width = 0, height = 0;
};
[[nodiscard]] std::optional<PixelSize> pixelSizeOf(const WidgetCanvas& canvas,
                                                   const PaintOptions& options) {
    if (!(options.scale > 0) || !(canvas.size().width > 0) || !(canvas.size().height > 0))
        return std::nullopt;
    return PixelSize{static_cast<int>(std::ceil(canvas.size().width * options.scale)),
                     static_cast<int>(std::ceil(canvas.size().height * options.scale))};
}

/// Paints the widget a band of rows at a time, handing each band, the picture row it starts at
/// and the number of its rows that belong to the picture to `take`; false when painting or
/// `take` fails.
template <class TakeBand>
[[nodiscard]] bool paintInBands(const LayoutNode& layout, const WidgetCanvas& canvas,
                                const TextResolver& texts, const PaintOptions& options,
                                PixelSize size, TakeBand&& take) {
    const int bandRows = std::min(size.height, kBandRows);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size.width);
    if (stride <= 0) return false;
    // Declared before the surface that draws into it, so that it outlives the surface.
    const BandPixels pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(bandRows));
    if (pixels.data() == nullptr) return false;
    const CairoSurface band(cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32,
                                                                size.width, bandRows, stride));
    if (cairo_surface_status(band.get()) != CAIRO_STATUS_SUCCESS) return false;
    for (int top = 0; top < size.height; top += kBandRows) {
        const int rows = std::min(kBandRows, size.height - top);
        {
            const CairoContext cr(cairo_create(band.get()));
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr.get());
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
            cairo_translate(cr.get(), 0, -top);
            paintWidget(cr.get(), layout, canvas, texts, options);
            if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
        }
        if (!take(band.get(), top, rows)) return false;
    }
    return true;
}

[[nodiscard]] std::optional<std::string> bandedPNGBytes(const LayoutNode& layout,
                                                        const WidgetCanvas& canvas,
                                                        const TextResolver& texts,
                                                        const PaintOptions& options) {
    const std::optional<PixelSize> size = pixelSizeOf(canvas, options);
    if (!size) return std::nullopt;
    PNGEncoder encoder(size->width, size->height);
    const bool painted = paintInBands(layout, canvas, texts, options, *size,
                                      [&encoder](cairo_surface_t* band, int, int rows) {
                                          return encoder.appendRows(band, rows);
                                      });
    if (!painted) return std::nullopt;
    return encoder.finish();
}

}  // namespace

CairoSurface renderWidgetImage(const LayoutNode& layout, const WidgetCanvas& canvas,
                               const TextResolver& texts, const PaintOptions& options) {
    const std::optional<PixelSize> size = pixelSizeOf(canvas, options);
    if (!size) return {};
    CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size->width, size->height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    const CairoContext cr(cairo_create(surface.get()));
    paintWidget(cr.get(), layout, canvas, texts, options);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return {};
    cairo_surface_flush(surface.get());
    return surface;
}

std::optional<Picture> paintWidgetPicture(const LayoutNode& layout, const WidgetCanvas& canvas,
                                          const TextResolver& texts, const PaintOptions& options) {
    const std::optional<PixelSize> size = pixelSizeOf(canvas, options);
    if (!size) return std::nullopt;
    Picture picture;
    picture.width = size->width;
    picture.height = size->height;
    picture.rgba.resize(static_cast<std::size_t>(size->width) *
                        static_cast<std::size_t>(size->height) * 4);
    const bool painted =
        paintInBands(layout, canvas, texts, options, *size,
                     [&picture](cairo_surface_t* band, int top, int rows) {
                         straightRGBARows(band, rows, picture.width, picture.pixel(0, top));
                         return true;
                     });
    if (!painted) return std::nullopt;
    return picture;
}

bool writeWidgetImage(ImageFormat format, const std::filesystem::path& path,
                      const LayoutNode& layout, const WidgetCanvas& canvas,
                      const TextResolver& texts, const PaintOptions& options) {
    std::optional<std::string> bytes;
    if (format == ImageFormat::png) {
        bytes = bandedPNGBytes(layout, canvas, texts, options);
    } else {
        bytes = vectorBytes(format, layout, canvas, texts, options);
    }
    if (!bytes) return false;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return false;
    // A picture is made again whenever the host asks for it, and the host checks what it reads,
    // so it need not outlive a crash of the system. Waiting for the disk added 0.4 ms to the
    // 16 ms of a small widget's request on an idle disk, and a flush on a busy disk waits for
    // the writing queued before it.
    return foundation::Data(std::move(*bytes))
        .write(foundation::URL::fileURL(absolute.string()),
               foundation::Data::WritingOptions::atomic, foundation::Data::Durability::cached);
}

}  // namespace ui
