#pragma once
// The toolkit's font weights in Pango's terms. A pure function.

#include <pango/pango.h>

#include "QuellinWidgets/platform/ui/Font.hpp"

namespace ui {

/// Pango's weight for `weight`.
[[nodiscard]] PangoWeight pangoWeight(Font::Weight weight);

}  // namespace ui
