#pragma once
// Symbol images by the platform's symbol names, drawn as glyphs of the Material Icons face.
// The table covers the names the widget uses and a few common neighbours; any other name gets
// a placeholder glyph that is plainly not a real symbol. Pure functions except `drawSymbol`,
// which draws inside the caller's font session.

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"

namespace ui {

/// The glyph drawn for a name the table does not know: a question mark in a circle.
inline constexpr char32_t placeholderSymbolCodepoint = 0xE8FD;

/// The symbol face's codepoint for `systemName`, or nothing when the name is unknown.
[[nodiscard]] std::optional<char32_t> symbolCodepoint(std::string_view systemName);

/// The codepoint actually drawn for `systemName`: its own, else the placeholder.
[[nodiscard]] char32_t symbolGlyph(std::string_view systemName);

/// True for a symbol named for the reading direction ("chevron.forward", "arrow.backward"),
/// which a right-to-left layout shows mirrored. Symbols that point a real way ("arrow.left",
/// "location.north.fill", a map) keep their look.
[[nodiscard]] bool mirrorsInRightToLeft(std::string_view systemName);

/// The side, in points, of the square a symbol takes beside text of `fontSize` points.
[[nodiscard]] double symbolSide(double fontSize);

/// Draws the symbol centred in `frame` (points) in the current source colour; `mirrored`
/// draws it flipped left to right about the frame's centre.
void drawSymbol(cairo_t* cr, const FontSession& fonts, std::string_view systemName,
                const Rect& frame, bool mirrored = false);

/// `codepoint` as UTF-8.
[[nodiscard]] std::string utf8(char32_t codepoint);

}  // namespace ui
