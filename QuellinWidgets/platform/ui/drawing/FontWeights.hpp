#pragma once
// The toolkit's font weights in Pango's terms, and the weight a face's PostScript name
// promises ("Unbounded-Black" is a black face), so that a missing bundle font is replaced by
// the system face at the emphasis it was meant to have. Pure functions.

#include <pango/pango.h>

#include <optional>
#include <string_view>

#include "QuellinWidgets/platform/ui/Font.hpp"

namespace ui {

/// Pango's weight for `weight`.
[[nodiscard]] PangoWeight pangoWeight(Font::Weight weight);

/// The weight named by the suffix after the last '-' of a PostScript name ("-SemiBold"), or
/// nothing when the name has no such suffix.
[[nodiscard]] std::optional<Font::Weight> weightFromPostScriptName(std::string_view name);

}  // namespace ui
