#pragma once
// How the host shows a widget, and what that does to each colour drawn: full colour as given;
// vibrant (lock screen) as a grey of the same brightness; accented (tinted home screen) in one
// solid colour per group, the tint for the accent group and white for the rest, keeping only
// the opacity of what was drawn. Pure functions.

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "contract/RenderingMode.hpp"

namespace ui {

using RenderingMode = contract::RenderingMode;
inline constexpr const auto& renderingModeNames = contract::renderingModeNames;

/// The colour drawn for `color` in `mode`; `inAccentGroup` and `accentTint` matter only when
/// accented.
[[nodiscard]] Color displayedColor(Color color, RenderingMode mode, bool inAccentGroup,
                                   Color accentTint);

/// The opaque colour of the dark shape the tinted home screen draws behind an accented widget:
/// mostly black, with enough of `accentTint` to take its hue, so that white content and the
/// tinted accent group both stand out on it.
[[nodiscard]] Color tintedBackdropColor(Color accentTint);

/// The brightness of an sRGB colour (Rec. 709 weights), 0 to 1.
[[nodiscard]] double luminance(Color color);

}  // namespace ui
