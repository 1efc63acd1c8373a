#pragma once
// A PNG file's pixels exactly as the file holds them, straight 8-bit RGBA read and written with
// libpng, so that a test can change one pixel of a picture and nothing else (Cairo's loader
// multiplies colours by alpha and back, which moves translucent pixels).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace testing_support {

struct ExactPng {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    [[nodiscard]] static std::optional<ExactPng> read(const std::filesystem::path& path);
    /// Writes the pixels as an RGBA PNG; false when the file cannot be written.
    [[nodiscard]] bool write(const std::filesystem::path& path) const;
    [[nodiscard]] std::uint8_t* pixel(int x, int y) {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
};

}  // namespace testing_support
