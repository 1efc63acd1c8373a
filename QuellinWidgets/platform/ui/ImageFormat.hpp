#pragma once
// The picture formats a widget can be written in: PNG at the paint scale, or SVG and PDF
// pages in points.

#include <optional>
#include <string_view>

namespace ui {

enum class ImageFormat { png, svg, pdf };

/// "png", "svg" or "pdf".
[[nodiscard]] const char* imageFormatName(ImageFormat format);
/// The format with that exact name, or nothing.
[[nodiscard]] std::optional<ImageFormat> imageFormatNamed(std::string_view name);

}  // namespace ui
