#pragma once
// Exclusive use of the font library (`FontLibrary::session`), with a Pango context set up for
// resolution-independent measuring: sizes in points, no hinting, fractional glyph positions,
// so that what is measured at one scale is what is drawn at any other. It also turns the
// toolkit's fonts into Pango descriptions. A session belongs to the thread that opened it and
// holds the library until it ends.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/Font.hpp"
#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"

namespace ui {

class FontLibrary;
class TextLayout;
enum class FaceSet;
struct TextAttributes;

class FontSession {
  public:
    FontSession(FontSession&&) noexcept = default;
    FontSession& operator=(FontSession&&) noexcept = default;

    [[nodiscard]] PangoContext* context() const { return context_.get(); }
    /// The Pango description of `font` drawn at `scale` times its size at `textSize`.
    [[nodiscard]] PangoFontDescriptionHandle description(
        const Font& font, double scale, DynamicTypeSize textSize = DynamicTypeSize::large) const;
    /// The symbol face at `size` points.
    [[nodiscard]] PangoFontDescriptionHandle symbolDescription(double size) const;
    /// `text` shaped as `TextLayout` does with these arguments, or the same text shaped so
    /// earlier with equal ones (the library keeps the texts it shaped last). Use and release
    /// it inside a session.
    [[nodiscard]] std::shared_ptr<const TextLayout> shaped(std::string_view text,
                                                           const TextAttributes& attributes,
                                                           double scale,
                                                           std::optional<double> wrapWidth,
                                                           bool rightToLeftLayout = false) const;
    /// Where `text` may be cut, as `clusterBoundaries` finds them in the session's language:
    /// found once in a session for each text, since a layout fits a long text several times
    /// (its ideal, its least, its share) and finding them reads the whole text.
    [[nodiscard]] const std::vector<int>& cutPositions(std::string_view text) const;

  private:
    friend class FontLibrary;
    FontSession(FontLibrary& library, std::string_view locale, FaceSet faces);

    FontLibrary* library_;
    std::unique_lock<std::recursive_mutex> lock_;
    PangoContextHandle context_;
    // A session lays out one widget, which holds a few dozen texts at most.
    mutable std::map<std::string, std::vector<int>, std::less<>> cutPositions_;
};

}  // namespace ui
