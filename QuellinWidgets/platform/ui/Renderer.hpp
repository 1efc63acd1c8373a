#pragma once
// The toolkit's renderer: lays out and paints view trees. It lives in a library of its own,
// libQuellinWidgetsDrawing.so beside the library holding this code, together with the font and
// graphics stack, and is loaded on the first request that measures or draws. Work that only
// builds view trees (timelines, descriptions) so never maps Pango, Cairo and their fonts.
// A program linked with the drawing code itself (tests, benchmarks) uses that copy instead.
// The renderer is shared read-only and safe from any thread.
//
// The drawing library carries its own copy of the toolkit and base-service code it uses, so
// their process-wide state exists twice. Everything a request decides reaches the renderer
// through these arguments (the environment inside the text resolver, the canvas, the paint
// options), never through a global: the pinned clock, the current environment and the launch
// arguments are not even linked into the drawing library. Both copies hold the main bundle,
// which each finds from the running executable, so both read one Info.plist, one set of string
// tables and one Fonts/ folder; the time formatters, a cache each fills for itself; and the
// diagnostic recorder, which the extension opens only around the provider's calls, never while
// it draws.

#include <filesystem>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/ImageFormat.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/PaintOptions.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"

namespace ui {

class Renderer {
  public:
    virtual ~Renderer() = default;

    /// The tree of `root` resolved and laid out on `canvas`, frames in points.
    [[nodiscard]] virtual LayoutNode layout(const View& root, const WidgetCanvas& canvas,
                                            const TextResolver& texts) const = 0;
    /// Paints the laid-out widget and writes it to `path`; false, with no file left, on failure.
    [[nodiscard]] virtual bool writeImage(ImageFormat format, const std::filesystem::path& path,
                                          const LayoutNode& layout, const WidgetCanvas& canvas,
                                          const TextResolver& texts,
                                          const PaintOptions& options) const = 0;
    /// Custom fonts asked for so far that were missing and drawn in the system face instead.
    [[nodiscard]] virtual std::vector<std::string> missingCustomFonts() const = 0;

    /// The renderer, loaded once; nothing when its library cannot be loaded, with the loader's
    /// reason in `error`.
    [[nodiscard]] static const Renderer* shared(std::string* error = nullptr);
};

/// The C entry of the drawing library that hands out its renderer.
inline constexpr const char* kRendererEntryName = "QuellinWidgetsRenderer";

}  // namespace ui
