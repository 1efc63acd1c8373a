#pragma once
// A checksum of a picture's pixels and size, for telling identical pictures apart from
// different ones without keeping them, and for a record of references: XXH3's 128-bit hash
// (xxHash), written "xxh3-128:" and 32 hex digits. Not a defence against someone who forges
// pictures, only against chance. A pure function.

#include <string>

#include "QuellinWidgets/platform/ui/Picture.hpp"

namespace widgetkit {

[[nodiscard]] std::string pictureChecksum(const ui::Picture& picture);

}  // namespace widgetkit
