#pragma once
// One entry built, resolved and laid out for one family and scheme, as the host's drawing
// commands draw, hit-test or describe it. Laying out needs the toolkit's drawing library,
// loaded on the first request that draws; `requireRenderer` fails the request cleanly when
// the bundle lacks it, so a command calls it before it makes any output.

#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "QuellinWidgets/platform/ui/ImageFormat.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/PaintOptions.hpp"
#include "QuellinWidgets/platform/ui/Renderer.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"
#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit::detail {

/// The drawing library's renderer, loaded on first use; throws `RequestFailure` (drawing
/// unavailable) without it. Commands that draw call it first, before they make any output.
const ui::Renderer& requireRenderer();

struct LaidOutWidget {
    WidgetFamily family;
    ui::EnvironmentValues environment;
    ui::TextResolver texts;
    ui::WidgetCanvas canvas;
    /// The entry's view, resolved and laid out (the root node holds the view).
    ui::LayoutNode layout;
    /// The provider's placeholder, which the host always draws redacted.
    bool isPlaceholder;

    LaidOutWidget(const ServedRequest& request, const AnyTimelineEntry& entry, WidgetFamily family,
                  ui::ColorScheme scheme);

    /// How `request` paints it: lock-screen families vibrant unless the request names a mode; a
    /// placeholder redacted whole.
    [[nodiscard]] ui::PaintOptions paintOptions(const ServedRequest& request) const;
    /// Writes the picture to `path`; a failure fails the request as a bad `option`.
    void writePicture(const ServedRequest& request, ui::ImageFormat format,
                      const std::filesystem::path& path, std::string_view option) const;
};

/// A note for people, once per run, for each custom font that was drawn in the system face.
void reportMissingFonts(std::ostream& err);

}  // namespace widgetkit::detail
