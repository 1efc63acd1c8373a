#pragma once
// What an X window shows, read from `xwd -id` (the X Window Dump format: a big-endian header of
// 25 numbers, the window's name, a colour table, then the pixels in the server's own byte order
// and channel masks). Pixels come out as straight 8-bit RGBA, opaque, like PngImage's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/PngImage.hpp"

namespace testing_support {

class XwdImage {
  public:
    /// The dump of the window `windowId` on `display` taken now; nothing when xwd fails.
    [[nodiscard]] static std::optional<XwdImage> capture(const std::string& display,
                                                         const std::string& windowId);
    /// Reads a dump; nothing when it is not one this reader knows (24 or 32 bits per pixel,
    /// true colour).
    [[nodiscard]] static std::optional<XwdImage> parse(std::string_view dump);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const Rgba& pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace testing_support
