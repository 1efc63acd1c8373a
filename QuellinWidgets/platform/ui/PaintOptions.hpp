#pragma once
// How a widget is painted: pixels per point, the host's rendering mode, redaction (of private
// content, or of everything for a placeholder), the accent tint and the colour scheme that
// decides the default foreground. A plain value.

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/RenderingMode.hpp"

namespace ui {

/// The platform's accent colour, the tint of progress bars that set none.
inline constexpr Color systemAccentColor = Color::sRGB(0.0, 0.48, 1.0);

struct PaintOptions {
    /// Pixels per point: 1, 2 or 3. `paintWidget` scales `cr` by it.
    double scale = 3;
    RenderingMode renderingMode = RenderingMode::fullColor;
    /// Draw privacy-sensitive content as placeholders.
    bool redacted = false;
    /// Draw every text and symbol as a placeholder, marked private or not, as the host draws
    /// a placeholder entry.
    bool placeholder = false;
    /// The colour of the accent group in accented mode.
    Color accentTint = systemAccentColor;
    /// Decides the foreground of views that set none: black when light, white when dark.
    ColorScheme colorScheme = ColorScheme::light;

    /// What the picture hides behind placeholders.
    [[nodiscard]] Redaction redaction() const {
        if (placeholder) return Redaction::everything;
        return redacted ? Redaction::privateContent : Redaction::none;
    }
};

}  // namespace ui
