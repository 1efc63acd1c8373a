#include "support/XwdImage.hpp"

#include <glib.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "support/ChildProcess.hpp"

namespace testing_support {

namespace {

// The header's fields, in order (XWDFileHeader in X11/XWDFile.h).
enum Field {
    headerSize,
    fileVersion,
    pixmapFormat,
    pixmapDepth,
    pixmapWidth,
    pixmapHeight,
    xOffset,
    byteOrder,
    bitmapUnit,
    bitmapBitOrder,
    bitmapPad,
    bitsPerPixel,
    bytesPerLine,
    visualClass,
    redMask,
    greenMask,
    blueMask,
    bitsPerRgb,
    colormapEntries,
    colorCount,
    fieldCount = 25
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::size_t kColorEntrySize = 12;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

/// The 0...255 value of the channel under `mask` in `pixel`.
int channelOf(std::uint32_t pixel, std::uint32_t mask) {
    // A zero mask would lead to a shift by 32 and a division by zero below.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    // With mask 0xF800 the shift is 11 and the maximum 31, so a channel of 16 becomes 16 * 255 /
    // 31 = 131.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

std::optional<XwdImage> XwdImage::capture(const std::string& display, const std::string& windowId) {
    const std::unique_ptr<gchar, decltype(&g_free)> xwd(g_find_program_in_path("xwd"), g_free);
    if (!xwd) return std::nullopt;
    const ProcessResult dump =
        runProcess({xwd.get(), "-silent", "-id", windowId}, {{"DISPLAY", display}});
    if (dump.exitStatus != 0) return std::nullopt;
    return parse(dump.standardOutput);
}

std::optional<XwdImage> XwdImage::parse(std::string_view dump) {
    if (dump.size() < fieldCount * 4) return std::nullopt;
    std::uint32_t header[fieldCount];
    for (std::size_t i = 0; i < fieldCount; ++i) header[i] = bigEndian(dump, i * 4);
    const std::uint32_t bytesPerPixel = header[bitsPerPixel] / 8;
    if (header[fileVersion] != 7 || header[pixmapFormat] != kZPixmap ||
        header[visualClass] != kTrueColor || (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        return std::nullopt;
    }
    const std::size_t pixelsAt = header[headerSize] + header[colorCount] * kColorEntrySize;
    const std::size_t rowBytes = header[bytesPerLine];
    XwdImage image;
    image.width_ = static_cast<int>(header[pixmapWidth]);
    image.height_ = static_cast<int>(header[pixmapHeight]);
    if (rowBytes < header[pixmapWidth] * bytesPerPixel ||
        dump.size() < pixelsAt + rowBytes * header[pixmapHeight]) {
        return std::nullopt;
    }
    const bool mostSignificantFirst = header[byteOrder] == 1;
    image.pixels_.reserve(static_cast<std::size_t>(image.width_) *
                          static_cast<std::size_t>(image.height_));
    for (int y = 0; y < image.height_; ++y) {
        for (int x = 0; x < image.width_; ++x) {
            const std::size_t at = pixelsAt + static_cast<std::size_t>(y) * rowBytes +
                                   static_cast<std::size_t>(x) * bytesPerPixel;
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < bytesPerPixel; ++i) {
                const auto byte =
                    static_cast<std::uint32_t>(static_cast<unsigned char>(dump[at + i]));
                pixel |=
                    mostSignificantFirst ? byte << (8 * (bytesPerPixel - 1 - i)) : byte << (8 * i);
            }
            image.pixels_.push_back({channelOf(pixel, header[redMask]),
                                     channelOf(pixel, header[greenMask]),
                                     channelOf(pixel, header[blueMask]), 255});
        }
    }
    return image;
}

}  // namespace testing_support
