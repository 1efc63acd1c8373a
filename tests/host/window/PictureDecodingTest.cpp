// The window's decoding of a picture on show: from the bytes the host checked, only when they
// are within the size limit and declare the family's pixels at the asked scale, with only the
// chunks that make the pixels handed to the decoder.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "contract/AnswerLimits.hpp"
#include "contract/PngHeader.hpp"
#include "host/window/PictureDecoding.hpp"

namespace {

using contract::WidgetFamily;

std::string bigEndian(std::uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    return bytes;
}

/// A chunk with a checksum of zeros: the filter never reads it, and drops those it leaves out.
std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + std::string(4, '\0');
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

/// A real PNG of `width` x `height` pixels in one colour, as Cairo writes it.
std::string drawnPNG(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 0.5, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    std::string bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

contract::AnsweredPicture pictureOf(std::string bytes) {
    contract::AnsweredPicture picture;
    const std::optional<contract::PixelSize> pixels = contract::pngPixelSize(bytes);
    picture.bytes =
        contract::PictureBytes(std::move(bytes), pixels.value_or(contract::PixelSize{}));
    return picture;
}

TEST(PictureDecodingTest, DecodesTheFamilysPixelsAtTheAskedScale) {
    const std::string drawn = drawnPNG(316, 316);
    // A compressed text after the header, as a decompression bomb would be: left out.
    const std::string withText = drawn.substr(0, 33) +
                                 chunk("zTXt", std::string("key\0\0", 5) + std::string(64, 'z')) +
                                 drawn.substr(33);
    for (const std::string& bytes : {drawn, withText}) {
        const host::DecodedPicture decoded =
            host::decodePicture(pictureOf(bytes), WidgetFamily::systemSmall, 2);
        ASSERT_TRUE(decoded.texture) << decoded.problem;
        EXPECT_EQ(gdk_texture_get_width(decoded.texture.get()), 316);
        EXPECT_EQ(gdk_texture_get_height(decoded.texture.get()), 316);
    }
}

TEST(PictureDecodingTest, RefusesWhatTheFamilyCannotShowBeforeDecoding) {
    const std::string small = drawnPNG(316, 316);
    std::string bomb = small;
    // The header of 20000 x 20000 pixels a swapped file could carry, over the same data.
    bomb.replace(16, 8, bigEndian(20000) + bigEndian(20000));
    struct Case {
        const char* name;
        std::string bytes;
        WidgetFamily family;
        int scale;
        const char* problem;
    };
    const Case cases[] = {
        {"another family's size", small, WidgetFamily::systemMedium, 2,
         "the picture declares 316 x 316 pixels, not 676 x 316"},
        {"another scale", small, WidgetFamily::systemSmall, 3,
         "the picture declares 316 x 316 pixels, not 474 x 474"},
        {"a header of 20000 x 20000", bomb, WidgetFamily::systemSmall, 2,
         "the picture declares 20000 x 20000 pixels, not 316 x 316"},
        {"more than a picture can be", small + std::string(contract::kPictureByteLimit, '\0'),
         WidgetFamily::systemSmall, 2, "bytes, over the limit of 16777216"},
        {"cut short", small.substr(0, small.size() / 2), WidgetFamily::systemSmall, 2,
         "the picture is not a whole PNG file"},
        {"no PNG", "just text", WidgetFamily::systemSmall, 2, "the picture is not a PNG file"},
        {"no bytes read", "", WidgetFamily::systemSmall, 2, "no bytes were read"},
        {"a scale the window never asks for", small, WidgetFamily::systemSmall, 40,
         "a scale of 40 pixels per point"},
    };
    for (const Case& c : cases) {
        const host::DecodedPicture decoded =
            host::decodePicture(pictureOf(c.bytes), c.family, c.scale);
        EXPECT_FALSE(decoded.texture) << c.name;
        EXPECT_NE(decoded.problem.find(c.problem), std::string::npos)
            << c.name << ": " << decoded.problem;
    }
}

TEST(PictureDecodingTest, KeepsOnlyTheChunksThePixelsNeed) {
    const std::string header = chunk("IHDR", std::string(13, '\1'));
    const std::string palette = chunk("PLTE", "rgb"), alpha = chunk("tRNS", "a");
    const std::string data = chunk("IDAT", "pixels"), end = chunk("IEND", "");
    const std::string png = kSignature + header + chunk("tEXt", "note") + palette +
                            chunk("iCCP", "profile") + alpha + data + chunk("zTXt", "bomb") + data +
                            end + "after the end";
    EXPECT_EQ(host::pngPixelChunks(png), kSignature + header + palette + alpha + data + data + end);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case broken[] = {
        {"no signature", header + end},
        {"no end", kSignature + header + data},
        {"a length past the bytes", kSignature + header + bigEndian(1000) + "IDATxx"},
        {"a length past the format's", kSignature + header + bigEndian(0x80000000) + "IDAT"},
    };
    for (const Case& c : broken) EXPECT_EQ(host::pngPixelChunks(c.bytes), std::nullopt) << c.name;
}

}  // namespace
