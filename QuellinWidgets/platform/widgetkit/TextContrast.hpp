#pragma once
// The contrast of a drawn text against what is drawn behind it, measured on the picture, as
// WCAG 2.x defines it: the ratio of the relative luminances of the text's colour and the
// background's, each plus 0.05, from 1:1 to 21:1. The text's colour is taken where it covers
// its pixels fully (the pixel inside its frame furthest in luminance from its surroundings),
// the background from the pixels just around its frame, so rendering modes, gradients and
// tints count as drawn. Transparent pixels stand over the backdrop the widget is shown on. A
// pure function.

#include <array>
#include <optional>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/Picture.hpp"

namespace widgetkit {

/// An opaque sRGB colour, 8 bits a channel.
using Rgb = std::array<int, 3>;

/// WCAG 2.x relative luminance, 0 (black) to 1 (white).
[[nodiscard]] double relativeLuminance(const Rgb& colour);
/// WCAG 2.x contrast ratio, 1 to 21.
[[nodiscard]] double contrastRatio(const Rgb& a, const Rgb& b);

/// The minimum WCAG 2.x AA asks for: 3:1 for large text (18 points, or 14 bold), else 4.5:1.
[[nodiscard]] double minimumContrast(double pointSize, bool bold);

struct TextContrast {
    double ratio = 21;
    Rgb ink{};
    /// The background colour that gives the lowest contrast around the text.
    Rgb background{};
};

/// The contrast of the text drawn in `frame` (points) of `picture` (`scale` pixels per point),
/// its transparent pixels over `backdrop`: the contrast against the background around the text
/// at its worse parts, a quarter of the way up from the lowest, so that a neighbour reaching into
/// the surroundings does not stand for the background. Nothing when the frame shows no pixel or
/// nothing surrounds it.
[[nodiscard]] std::optional<TextContrast> measureTextContrast(const ui::Picture& picture,
                                                              const ui::Rect& frame, double scale,
                                                              const Rgb& backdrop);

}  // namespace widgetkit
