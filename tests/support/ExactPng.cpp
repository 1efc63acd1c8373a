/*
 * Moves pixels between PNG files and a packed array through libpng's simplified interface, four
 * bytes a pixel.
 */
#include "support/ExactPng.hpp"

#include <png.h>

#include <cstring>

namespace testing_support {

std::optional<ExactPng> ExactPng::read(const std::filesystem::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it: a 10 by 5 picture
    // needs 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    ExactPng picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

bool ExactPng::write(const std::filesystem::path& path) const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means rows without padding, so rgba must hold width × height × 4 bytes.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace testing_support
