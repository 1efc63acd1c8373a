#pragma once
// Encodes a Cairo ARGB32 image surface as PNG with libpng at a fast compression level: widget
// pictures are small and made often, so speed matters more than the last few bytes. Pure:
// the answer is the encoded bytes, or nothing when the surface cannot be encoded.

#include <cairo.h>

#include <optional>
#include <string>

namespace ui {

/// zlib's level 1: the fastest that still compresses.
inline constexpr int fastPNGCompressionLevel = 1;

/// The PNG bytes of `surface` (ARGB32 or RGB24, premultiplied as Cairo keeps it).
[[nodiscard]] std::optional<std::string> encodePNG(cairo_surface_t* surface,
                                                   int compressionLevel = fastPNGCompressionLevel);

}  // namespace ui
