#pragma once
// Paints a laid-out widget with Cairo: the container background clipped to the widget's
// outline, then every view in its colours, in the chosen rendering mode, with privacy-
// sensitive content replaced by placeholders when redacted. Nothing is drawn outside the
// outline. Thread-safe (text is drawn inside a font session); draws only into `cr`.

#include <cairo.h>

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/RenderingMode.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"

namespace ui {

/// The platform's accent colour, the tint of progress bars that set none.
inline constexpr Color systemAccentColor = Color::sRGB(0.0, 0.48, 1.0);

struct PaintOptions {
    /// Pixels per point: 1, 2 or 3. `paintWidget` scales `cr` by it.
    double scale = 3;
    RenderingMode renderingMode = RenderingMode::fullColor;
    /// Draw privacy-sensitive content as placeholders.
    bool redacted = false;
    /// The colour of the accent group in accented mode.
    Color accentTint = systemAccentColor;
    /// Decides the foreground of views that set none: black when light, white when dark.
    ColorScheme colorScheme = ColorScheme::light;
};

/// Paints `root`, laid out as `layout` by `layoutWidget` on `canvas`, into `cr`, whose origin is
/// the widget's top-leading corner. Texts are drawn as laid out; `texts` resolves any text
/// whose node carries no drawn text.
void paintWidget(cairo_t* cr, const View& root, const LayoutNode& layout, const WidgetCanvas& canvas,
                 const TextResolver& texts, const PaintOptions& options);

}  // namespace ui
