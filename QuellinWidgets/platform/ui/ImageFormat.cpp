/*
 * Maps picture formats to their names and back; the reverse lookup compares against the forward
 * one, so the spellings live in a single switch.
 */
#include "QuellinWidgets/platform/ui/ImageFormat.hpp"

namespace ui {

const char* imageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::png: return "png";
        case ImageFormat::svg: return "svg";
        case ImageFormat::pdf: return "pdf";
    }
    return "png";
}

// The match is exact and case-sensitive: "PNG" or an empty name yields nothing.
std::optional<ImageFormat> imageFormatNamed(std::string_view name) {
    for (ImageFormat format : {ImageFormat::png, ImageFormat::svg, ImageFormat::pdf}) {
        if (name == imageFormatName(format)) return format;
    }
    return std::nullopt;
}

}  // namespace ui
