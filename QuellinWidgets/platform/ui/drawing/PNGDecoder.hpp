#pragma once
// Reads a PNG file's pixels with libpng, whatever its colour type and depth, as 8-bit straight
// RGBA: what tools compare a drawn picture with. A pure function, safe from any thread.

#include <optional>
#include <string_view>

#include "QuellinWidgets/platform/ui/Picture.hpp"

namespace ui {

/// The pixels of `bytes`; nothing when they are not a whole PNG file, or one wider or taller
/// than `maximumSide` pixels.
[[nodiscard]] std::optional<Picture> decodePNGPicture(std::string_view bytes,
                                                      int maximumSide = 16384);

}  // namespace ui
