#pragma once
// Encodes Cairo ARGB32 pixels as PNG with libpng at a fast compression level: widget pictures
// are small and made often, so speed matters more than the last few bytes. Rows may be given
// band by band, so a picture never has to exist in memory all at once. An encoder belongs to
// one thread; `encodePNG` is a pure one-shot helper.

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>

namespace ui {

/// zlib's level 1: the fastest that still compresses.
inline constexpr int fastPNGCompressionLevel = 1;
/// zlib's level 9: a third smaller than level 1 on widget pictures, for files that are kept.
inline constexpr int smallestPNGCompressionLevel = 9;

class PNGEncoder {
  public:
    /// Starts a picture of `width` x `height` pixels with an alpha channel.
    PNGEncoder(int width, int height, int compressionLevel = fastPNGCompressionLevel);
    ~PNGEncoder();
    PNGEncoder(const PNGEncoder&) = delete;
    PNGEncoder& operator=(const PNGEncoder&) = delete;

    /// Appends the first `rowCount` rows of `band` (ARGB32 or RGB24, premultiplied as Cairo
    /// keeps it, at least as wide as the picture). False once anything has failed.
    [[nodiscard]] bool appendRows(cairo_surface_t* band, int rowCount);
    /// Appends `rowCount` rows of straight RGBA bytes, the picture's width each, as
    /// `straightRGBARows` makes them. False once anything has failed.
    [[nodiscard]] bool appendStraightRows(const unsigned char* rows, int rowCount);
    /// Ends the picture: its bytes when every row was given and nothing failed.
    [[nodiscard]] std::optional<std::string> finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

/// The first `rowCount` rows of `band` (as `PNGEncoder::appendRows` takes them) as straight
/// RGBA bytes at `target`, `width` pixels each: what a PNG file holds of them.
void straightRGBARows(cairo_surface_t* band, int rowCount, int width, unsigned char* target);

/// The PNG bytes of a whole image surface.
[[nodiscard]] std::optional<std::string> encodePNG(cairo_surface_t* surface,
                                                   int compressionLevel = fastPNGCompressionLevel);

}  // namespace ui
