#pragma once
// Paints a laid-out widget with Cairo: the container background clipped to the widget's
// outline (or, accented, the screen's tinted backdrop where the canvas has one), then every
// view in its colours, in the chosen rendering mode, with privacy-sensitive content (or, for a
// placeholder, all of it) replaced by placeholders when redacted. Nothing is drawn outside
// the outline. Thread-safe (text is drawn inside a font session); draws only into `cr`.

#include <cairo.h>

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/PaintOptions.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"

namespace ui {

/// Paints `layout`, a tree laid out by `layoutWidget` on `canvas`, into `cr`, whose origin is
/// the widget's top-leading corner, in the styles and with the texts its nodes carry, shaped
/// for `texts`' locale and layout direction.
void paintWidget(cairo_t* cr, const LayoutNode& layout, const WidgetCanvas& canvas,
                 const TextResolver& texts, const PaintOptions& options);

}  // namespace ui
