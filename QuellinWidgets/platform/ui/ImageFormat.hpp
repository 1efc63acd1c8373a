#pragma once
// The picture formats a widget can be written in: PNG at the paint scale, or SVG and PDF
// pages in points. Each name is also the file extension.

#include "foundation/NameTable.hpp"

namespace ui {

enum class ImageFormat { png, svg, pdf };

inline constexpr foundation::NameTable<ImageFormat, 3> imageFormatNames{{
    {ImageFormat::png, "png"},
    {ImageFormat::svg, "svg"},
    {ImageFormat::pdf, "pdf"},
}};

}  // namespace ui
