/*
 * Turns PNG bytes into a GdkTexture through a row of checks, each of which can end decodePicture
 * with a problem text and no texture. They run in order: scale, byte count, declared size, chunk
 * structure, then GTK's decoder, whose result is measured once more. pngPixelChunks walks the file
 * and builds the reduced copy that the decoder gets in place of the answer's bytes.
 */
#include "host/window/PictureDecoding.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "contract/AnswerLimits.hpp"
#include "contract/FamilySizes.hpp"
#include "contract/PngHeader.hpp"
#include "foundation/CountedText.hpp"

namespace host {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
/// Length, type, then after the data its checksum.
constexpr std::size_t kChunkFrame = 12;
/// The PNG format caps a chunk's length at 2^31 - 1.
constexpr std::uint32_t kLongestChunk = 0x7fffffff;
/// The critical chunks and the transparency of a palette: everything a decoder draws from.
constexpr std::array<std::string_view, 5> kPixelChunks{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
/// The window asks the extension for 1 to 3 pixels per point.
constexpr int kLargestScale = 3;

std::uint32_t bigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended over the higher bits. The
    // bytes 00 00 01 02 give 258.
    for (const char byte : bytes.substr(0, 4))
        value = (value << 8) | static_cast<unsigned char>(byte);
    return value;
}

std::string pixelText(contract::PixelSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace

std::optional<std::string> pngPixelChunks(std::string_view png) {
    if (!png.starts_with(kSignature)) return std::nullopt;
    std::string kept(kSignature);
    std::size_t at = kSignature.size();
    // at never passes the end, so the unsigned subtraction cannot wrap: the signature covers the
    // first 8 bytes, and each later step was checked to fit.
    while (png.size() - at >= kChunkFrame) {
        const std::uint32_t length = bigEndian(png.substr(at));
        // The loop condition leaves at least 12 bytes, so taking off the frame cannot wrap either.
        // A chunk whose data would run past the end rejects the whole file.
        if (length > kLongestChunk || png.size() - at - kChunkFrame < length) return std::nullopt;
        // The slice holds the length, type, data and checksum, so a kept chunk is copied
        // unchanged. An IHDR with 13 bytes of data takes 25 and moves at from 8 to 33.
        const std::string_view chunk = png.substr(at, kChunkFrame + length);
        const std::string_view type = chunk.substr(4, 4);
        for (const std::string_view pixelChunk : kPixelChunks) {
            if (type == pixelChunk) kept.append(chunk);
        }
        // Anything after IEND is left out of the copy.
        if (type == "IEND") return kept;
        at += chunk.size();
    }
    return std::nullopt;
}

DecodedPicture decodePicture(const contract::AnsweredPicture& picture,
                             contract::WidgetFamily family, int scale) {
    DecodedPicture decoded;
    // Checked before the scale is used to work out the expected size.
    if (scale < 1 || scale > kLargestScale) {
        decoded.problem =
            "a scale of " + foundation::counted(scale, "pixel", "pixels") + " per point";
        return decoded;
    }
    const std::string_view bytes = picture.bytes.bytes();
    if (bytes.empty()) {
        decoded.problem = "no bytes were read for the picture";
        return decoded;
    }
    if (bytes.size() > contract::kPictureByteLimit) {
        decoded.problem = "the picture is " + std::to_string(bytes.size()) +
                          " bytes, over the limit of " +
                          std::to_string(contract::kPictureByteLimit);
        return decoded;
    }
    const contract::PointSize points = contract::defaultDeviceSizes().widgetSize(family);
    // A fractional size rounds up to whole pixels: a side of 100.5 points at scale 3 gives 301.5,
    // so 302 is expected.
    const contract::PixelSize expected{static_cast<long>(std::ceil(points.width * scale)),
                                       static_cast<long>(std::ceil(points.height * scale))};
    const std::optional<contract::PixelSize> declared = contract::pngPixelSize(bytes);
    // Only an exact match goes on to the decoder. The two failures share this branch, and the
    // message depends on whether a size could be read at all.
    if (!declared || *declared != expected) {
        decoded.problem = declared ? "the picture declares " + pixelText(*declared) +
                                         " pixels, not " + pixelText(expected)
                                   : "the picture is not a PNG file";
        return decoded;
    }
    const std::optional<std::string> chunks = pngPixelChunks(bytes);
    if (!chunks) {
        decoded.problem = "the picture is not a whole PNG file";
        return decoded;
    }
    // g_bytes_new copies the data, so the texture does not depend on the local string in chunks.
    const GBytesPtr data(g_bytes_new(chunks->data(), chunks->size()));
    GError* error = nullptr;
    GObjectPtr<GdkTexture> texture(gdk_texture_new_from_bytes(data.get(), &error));
    if (!texture) {
        // Holds the error until the function returns, after its message has been copied into
        // problem.
        const GErrorPtr owned(error);
        decoded.problem = error != nullptr ? error->message : "the picture cannot be decoded";
        return decoded;
    }
    const contract::PixelSize made{gdk_texture_get_width(texture.get()),
                                   gdk_texture_get_height(texture.get())};
    // The earlier check read only the header; this one compares what the decoder really made.
    if (made != expected) {
        decoded.problem =
            "the picture decoded as " + pixelText(made) + " pixels, not " + pixelText(expected);
        return decoded;
    }
    decoded.texture = std::move(texture);
    return decoded;
}

}  // namespace host
