#pragma once
// What a view passes down to the views inside it: the text settings (font, line limit,
// minimum scale factor, tracking, tabular digits), the colours (foreground style, tint) and
// the markings (accent group, privacy). A view's own setting wins over its ancestors'. A pure
// value, rebuilt while walking the tree.

#include <optional>

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "QuellinWidgets/platform/ui/Font.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

namespace ui {

struct InheritedStyle {
    std::optional<Font> font;
    std::optional<int> lineLimit;
    std::optional<double> minimumScaleFactor;
    std::optional<double> tracking;
    bool monospacedDigit = false;
    std::optional<Color> foregroundStyle;
    std::optional<Color> tint;
    bool accentGroup = false;
    bool privacySensitive = false;
    /// The text size the environment draws at; the same for the whole tree.
    DynamicTypeSize textSize = DynamicTypeSize::large;

    /// The style inside `view`: this one with the view's own modifiers applied.
    [[nodiscard]] InheritedStyle inside(const View& view) const;
    /// The font a text or symbol here is set in (the body style when none is set).
    [[nodiscard]] Font resolvedFont() const { return font.value_or(Font::body()); }
    /// How a text here is set.
    [[nodiscard]] TextAttributes textAttributes() const {
        return {resolvedFont(), tracking.value_or(0), monospacedDigit, textSize};
    }
    /// The size in points of the font a text or symbol here is set in.
    [[nodiscard]] double resolvedPointSize() const {
        return fontPointSize(resolvedFont(), textSize);
    }
    [[nodiscard]] double resolvedMinimumScale() const { return minimumScaleFactor.value_or(1); }
};

}  // namespace ui
