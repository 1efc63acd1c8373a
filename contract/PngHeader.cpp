#include "contract/PngHeader.hpp"

#include <cstdint>

namespace contract {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
/// The IHDR chunk's length (13) and type, which must come first.
constexpr std::string_view kHeaderChunk{"\0\0\0\x0dIHDR", 8};
/// Signature, the IHDR chunk's length and type, then width and height.
constexpr std::size_t kHeaderBytes = 24;
/// The PNG format caps either side at 2^31 - 1.
constexpr std::uint32_t kLargestSide = 0x7fffffff;

std::uint32_t bigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4))
        value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

}  // namespace

std::optional<PixelSize> pngPixelSize(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || !bytes.starts_with(kSignature) ||
        bytes.substr(8, 8) != kHeaderChunk) {
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian(bytes.substr(16));
    const std::uint32_t height = bigEndian(bytes.substr(20));
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return PixelSize{static_cast<long>(width), static_cast<long>(height)};
}

}  // namespace contract
