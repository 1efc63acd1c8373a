#pragma once
// A PNG file read back into straight (not premultiplied) 8-bit RGBA pixels, so that tests can
// probe what a real render drew. Reading goes through Cairo's PNG loader; the pixels are copied
// out, so the value owns no C handle and may be copied and shared read-only between threads.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// One pixel, each channel 0...255, colour channels not multiplied by alpha.
struct Rgba {
    int red = 0, green = 0, blue = 0, alpha = 0;

    /// Red, green and blue within `tolerance` of each other: a shade of grey.
    [[nodiscard]] bool isGrey(int tolerance) const;
    /// Each colour channel within `tolerance` of `other`'s (alpha not compared).
    [[nodiscard]] bool near(const Rgba& other, int tolerance) const;
    [[nodiscard]] std::string describe() const;
};

/// The 0...255 value of a colour component given in 0...1, as an 8-bit picture stores it.
[[nodiscard]] int channel(double component);
/// An opaque pixel from sRGB components in 0...1.
[[nodiscard]] Rgba opaque(double red, double green, double blue);

class PngImage {
  public:
    /// The picture in `path`, or nothing when it is missing or not a PNG.
    [[nodiscard]] static std::optional<PngImage> read(const std::filesystem::path& path);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// The pixel at column `x`, row `y`; both must lie inside the picture.
    [[nodiscard]] const Rgba& pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    /// The pixel under a point given in points, for a picture drawn at `scale` pixels per point.
    [[nodiscard]] const Rgba& at(double x, double y, double scale) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace testing_support
