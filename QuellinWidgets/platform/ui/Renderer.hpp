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
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/ImageFormat.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/PaintOptions.hpp"
#include "QuellinWidgets/platform/ui/Picture.hpp"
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

    /// The laid-out widget's pixels at `options.scale`, painted exactly as `writeImage` paints
    /// a PNG, so that both agree pixel for pixel; nothing when it cannot be painted.
    [[nodiscard]] virtual std::optional<Picture> paint(const LayoutNode& layout,
                                                       const WidgetCanvas& canvas,
                                                       const TextResolver& texts,
                                                       const PaintOptions& options) const = 0;
    /// `picture` as a PNG file: `fast` encodes it as `writeImage` does (the same bytes for the
    /// same pixels); nothing for a picture that is not well formed.
    [[nodiscard]] virtual std::optional<std::string> encodePNG(
        const Picture& picture, PNGCompression compression) const = 0;
    /// The pixels of a PNG file, whatever its colour type, as RGBA; nothing when the bytes are
    /// not a PNG file libpng reads whole.
    [[nodiscard]] virtual std::optional<Picture> decodePNG(std::string_view bytes) const = 0;
    /// What decides the pixels besides the tree: the drawing libraries' versions and the font
    /// files drawn with (name: version, or path: size in bytes), for a record of references.
    [[nodiscard]] virtual std::map<std::string, std::string> drawingComponents() const = 0;

    /// The renderer, loaded once; nothing when its library cannot be loaded, with the loader's
    /// reason in `error`.
    [[nodiscard]] static const Renderer* shared(std::string* error = nullptr);
};

/// The C entry of the drawing library that hands out its renderer.
inline constexpr const char* kRendererEntryName = "QuellinWidgetsRenderer";

}  // namespace ui
