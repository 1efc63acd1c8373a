#pragma once
// Turns a laid-out widget into a picture: an ARGB32 image at the paint scale (pixels outside
// the widget's outline transparent), written as PNG, or a vector SVG or PDF page in points.
// Files are replaced atomically: a failed write leaves no partial file and the old one intact.
// Thread-safe; no state.

#include <filesystem>
#include <optional>
#include <string_view>

#include "QuellinWidgets/platform/ui/ImageFormat.hpp"
#include "QuellinWidgets/platform/ui/Picture.hpp"
#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"
#include "QuellinWidgets/platform/ui/drawing/Painter.hpp"

namespace ui {

/// A new image surface of the canvas at `options.scale` with the widget painted on it; null
/// (an empty handle) when the surface cannot be made.
[[nodiscard]] CairoSurface renderWidgetImage(const LayoutNode& layout, const WidgetCanvas& canvas,
                                             const TextResolver& texts,
                                             const PaintOptions& options);

/// The widget's pixels at `options.scale`, painted band by band as a PNG picture is, so that the
/// two agree pixel for pixel; nothing when it cannot be painted.
[[nodiscard]] std::optional<Picture> paintWidgetPicture(const LayoutNode& layout,
                                                        const WidgetCanvas& canvas,
                                                        const TextResolver& texts,
                                                        const PaintOptions& options);

/// Paints the widget and writes it to `path` in `format`. A PNG has `options.scale` pixels per
/// point; SVG and PDF are drawn in points (the scale is not used). False when anything fails.
[[nodiscard]] bool writeWidgetImage(ImageFormat format, const std::filesystem::path& path,
                                    const LayoutNode& layout, const WidgetCanvas& canvas,
                                    const TextResolver& texts, const PaintOptions& options);

}  // namespace ui
