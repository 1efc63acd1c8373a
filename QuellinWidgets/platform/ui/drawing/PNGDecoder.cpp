#include "QuellinWidgets/platform/ui/drawing/PNGDecoder.hpp"

#include <png.h>

#include <cstring>

#include "foundation/UniqueHandle.hpp"

namespace ui {

std::optional<Picture> decodePNGPicture(std::string_view bytes, int maximumSide) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Whatever way the reading ends; libpng's free does nothing once a read finished or failed.
    const foundation::UniqueHandle<png_image, png_image_free> reading(&image);
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    // The header is read before any pixel is: a file that declares a huge size is refused
    // before its buffer would be made.
    if (image.width == 0 || image.height == 0 ||
        image.width > static_cast<png_uint_32>(maximumSide) ||
        image.height > static_cast<png_uint_32>(maximumSide)) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace ui
