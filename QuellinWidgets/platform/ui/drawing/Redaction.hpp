#pragma once
// Placeholders drawn in place of privacy-sensitive content when a widget is redacted: a
// rounded bar over each line of a text, a circle where a symbol was, an empty track where a
// progress bar was. They draw in the current Cairo source; `placeholderColor` gives it.

#include <cairo.h>

#include <vector>

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "QuellinWidgets/platform/ui/Geometry.hpp"

namespace ui {

/// The placeholder colour for content drawn in `foreground`: the same colour, fainter.
[[nodiscard]] Color placeholderColor(Color foreground);

/// One rounded bar per line; `lines` are relative to `origin`, and no bar is wider than `maxWidth`.
void drawTextPlaceholder(cairo_t* cr, const std::vector<Rect>& lines, Point origin,
                         double maxWidth);
/// A circle filling most of the symbol's square.
void drawSymbolPlaceholder(cairo_t* cr, const Rect& symbol);
/// A rounded rectangle filling `rect` with fully rounded ends.
void fillCapsule(cairo_t* cr, const Rect& rect);

}  // namespace ui
