#pragma once
// The pixel size a PNG file declares in its header (IHDR), read from the first 24 bytes
// without decoding anything, so a picture of the wrong size is refused before a decoder
// allocates for it. The file is opened without following a final link and without blocking.

#include <filesystem>
#include <optional>

namespace contract {

struct PixelSize {
    long width = 0, height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/// The size `file` declares; nothing when it is not a regular file that starts as a PNG does.
[[nodiscard]] std::optional<PixelSize> pngPixelSize(const std::filesystem::path& file);

}  // namespace contract
