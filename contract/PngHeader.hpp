#pragma once
// The pixel size a PNG declares in its header (IHDR), read from its first 24 bytes without
// decoding anything, so a picture of the wrong size is refused before a decoder allocates for
// it. Pure: it reads bytes already in memory, never a file.

#include <optional>
#include <string_view>

namespace contract {

struct PixelSize {
    long width = 0, height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// The size `bytes` declare; nothing when they do not start as a PNG does.
[[nodiscard]] std::optional<PixelSize> pngPixelSize(std::string_view bytes);

}  // namespace contract
