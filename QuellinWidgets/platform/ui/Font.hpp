#pragma once
// A font as the view toolkit names it: a text style at the default text size, optionally with
// a weight, or a custom font resource by name at a size that scales with a text style.
// Pure values; `weight` returns a new font.

#include <optional>
#include <string>

namespace ui {

struct Font {
    enum class TextStyle { largeTitle, title, headline, body, callout, subheadline, footnote, caption, caption2 };
    enum class Weight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

    TextStyle style = TextStyle::body;
    std::optional<Weight> explicitWeight;
    /// Set for a custom font: the font resource's name, e.g. "Unbounded-Black".
    std::optional<std::string> customName;
    /// Set for a custom font: its size in points at the default text size.
    std::optional<double> customSize;

    /// A text style at its own weight.
    [[nodiscard]] static Font system(TextStyle textStyle) {
        Font font;
        font.style = textStyle;
        return font;
    }
    [[nodiscard]] static Font headline() { return system(TextStyle::headline); }
    [[nodiscard]] static Font body() { return system(TextStyle::body); }
    [[nodiscard]] static Font caption() { return system(TextStyle::caption); }
    [[nodiscard]] static Font caption2() { return system(TextStyle::caption2); }
    /// `Font.custom(_:size:relativeTo:)`.
    [[nodiscard]] static Font custom(std::string name, double size, TextStyle relativeTo) {
        Font font = system(relativeTo);
        font.customName = std::move(name);
        font.customSize = size;
        return font;
    }
    /// `Font.weight(_:)`: this font at another weight.
    [[nodiscard]] Font weight(Weight w) const {
        Font copy = *this;
        copy.explicitWeight = w;
        return copy;
    }

    friend bool operator==(const Font&, const Font&) = default;
};

/// Names as the toolkit spells them ("headline", "semibold"), for documents and outlines.
[[nodiscard]] const char* textStyleName(Font::TextStyle style);
[[nodiscard]] const char* weightName(Font::Weight weight);

/// The size in points and the default weight of a text style at the default text size.
struct TextStyleMetrics {
    double size;
    double lineHeight;
    Font::Weight weight;
};
[[nodiscard]] TextStyleMetrics metrics(Font::TextStyle style);

}  // namespace ui
