#pragma once
// The style in effect at one view after inheritance: the inherited modifiers as they stand
// there (a view's own setting wins over its ancestors'), its markings (in the accent group,
// privacy-sensitive) and the text size of the whole tree. Layout resolves it once per node
// (`LayoutNode::style`) and every later walk reads it from there. A plain value.

#include "QuellinWidgets/platform/ui/Font.hpp"
#include "QuellinWidgets/platform/ui/InheritedModifiers.hpp"

namespace ui {

class View;

/// How a text is set, after inheritance: what shaping it needs.
struct TextAttributes {
    Font font = Font::body();
    double tracking = 0;  ///< extra space between letters, in points at full size
    bool monospacedDigit = false;
    /// The text size the font's style is sized for.
    DynamicTypeSize textSize = DynamicTypeSize::large;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

struct ResolvedStyle : InheritedModifiers {
    /// True inside a view marked widget-accentable: drawn in the accent group when tinted.
    bool accentGroup = false;
    /// True inside a view marked privacy-sensitive; a container background never is.
    bool privacySensitive = false;
    /// The text size the environment draws at; the same for the whole tree.
    DynamicTypeSize textSize = DynamicTypeSize::large;

    /// The style inside `view`: this one with the view's own modifiers applied.
    [[nodiscard]] ResolvedStyle inside(const View& view) const;
    /// This style for a container background: scenery, which redaction leaves as it is.
    [[nodiscard]] ResolvedStyle forBackground() const {
        ResolvedStyle style = *this;
        style.privacySensitive = false;
        return style;
    }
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

    friend bool operator==(const ResolvedStyle&, const ResolvedStyle&) = default;
};

}  // namespace ui
