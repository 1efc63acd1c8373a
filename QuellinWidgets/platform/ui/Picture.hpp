#pragma once
// A painted widget as pixels: `width` x `height` straight (not premultiplied) 8-bit RGBA
// pixels, row after row from the top, without padding, as a PNG file holds them. Tools compare,
// hash and measure pictures in this form without the drawing library. A plain value.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

/// How hard a PNG encoder works: `fast`, as every picture a host asks for is written, or
/// `smallest`, for files that are kept (references in a repository).
enum class PNGCompression { fast, smallest };

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// Four bytes, red first, of the pixel at (`x`, `y`), which must lie in the picture.
    [[nodiscard]] const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
    [[nodiscard]] std::uint8_t* pixel(int x, int y) {
        return const_cast<std::uint8_t*>(static_cast<const Picture&>(*this).pixel(x, y));
    }
    /// True when the size and the pixel buffer agree.
    [[nodiscard]] bool isWellFormed() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }

    friend bool operator==(const Picture&, const Picture&) = default;
};

}  // namespace ui
