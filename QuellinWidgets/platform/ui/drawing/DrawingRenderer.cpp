// The drawing library's entry: the renderer that the rest of the toolkit loads on demand.

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/Renderer.hpp"
#include "QuellinWidgets/platform/ui/drawing/DrawingComponents.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"
#include "QuellinWidgets/platform/ui/drawing/PNGDecoder.hpp"
#include "QuellinWidgets/platform/ui/drawing/PNGEncoder.hpp"
#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"
#include "foundation/LibraryEntry.hpp"

namespace ui {

namespace {

// Has no fields and only const methods, so one instance can serve every caller. Apart from PNG
// encoding, the methods pass their work on to the drawing code's own functions.
class DrawingRenderer final : public Renderer {
  public:
    LayoutNode layout(const View& root, const WidgetCanvas& canvas,
                      const TextResolver& texts) const override {
        return layoutWidget(root, canvas, texts);
    }

    bool writeImage(ImageFormat format, const std::filesystem::path& path, const LayoutNode& layout,
                    const WidgetCanvas& canvas, const TextResolver& texts,
                    const PaintOptions& options) const override {
        return writeWidgetImage(format, path, layout, canvas, texts, options);
    }

    std::vector<std::string> missingCustomFonts() const override {
        // Copied into a vector in the order the font library gives, so the caller's list doesn't
        // depend on the library's container.
        const auto missing = FontLibrary::shared().missingCustomFonts();
        return {missing.begin(), missing.end()};
    }

    std::optional<Picture> paint(const LayoutNode& layout, const WidgetCanvas& canvas,
                                 const TextResolver& texts,
                                 const PaintOptions& options) const override {
        return paintWidgetPicture(layout, canvas, texts, options);
    }

    std::optional<std::string> encodePNG(const Picture& picture,
                                         PNGCompression compression) const override {
        // Must come before the encoder, which is handed a bare pointer and a row count and can't
        // tell from them whether the pixel buffer is long enough.
        if (!picture.isWellFormed()) return std::nullopt;
        // Every compression value other than fast gets the smallest-file level.
        PNGEncoder encoder(picture.width, picture.height,
                           compression == PNGCompression::fast ? fastPNGCompressionLevel
                                                               : smallestPNGCompressionLevel);
        // All rows go in with one call, and a failure there gives no value instead of a partial
        // PNG.
        if (!encoder.appendStraightRows(picture.rgba.data(), picture.height)) return std::nullopt;
        return encoder.finish();
    }

    std::optional<Picture> decodePNG(std::string_view bytes) const override {
        return decodePNGPicture(bytes);
    }

    std::map<std::string, std::string> drawingComponents() const override {
        // The ui:: is needed: the bare name would find this method first and call itself without
        // end.
        return ui::drawingComponents();
    }
};

}  // namespace

}  // namespace ui

// The drawing library's one exported symbol (ui::kRendererEntryName).
extern "C" QUELLIN_LIBRARY_ENTRY const ui::Renderer* QuellinWidgetsRenderer() {
    // Made on the first call, which C++ keeps to one construction even when threads race. Later
    // calls return the same address, and the caller must not delete it.
    static const ui::DrawingRenderer renderer;
    return &renderer;
}
