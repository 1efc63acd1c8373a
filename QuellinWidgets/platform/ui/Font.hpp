#pragma once
// A font as the view toolkit names it: a text style, optionally with a weight, or a custom font
// resource by name at a size that scales with a text style. Its size in points follows the
// user's text size (`DynamicTypeSize`) through `metrics`. Pure values; `weight` returns a new
// font.

#include <optional>
#include <string>
#include <string_view>

#include "contract/DynamicTypeSize.hpp"
#include "foundation/NameTable.hpp"

namespace ui {

// The user's text-size setting is the contract's: the host passes it on with its requests.
using DynamicTypeSize = contract::DynamicTypeSize;
inline constexpr const auto& dynamicTypeSizeNames = contract::dynamicTypeSizeNames;

/// The step a widget draws at for the setting `size`: widgets follow the setting from large
/// upward, so the three smaller steps draw as large.
[[nodiscard]] constexpr DynamicTypeSize widgetTextSize(DynamicTypeSize size) {
    return size < DynamicTypeSize::large ? DynamicTypeSize::large : size;
}

struct Font {
    enum class TextStyle {
        largeTitle,
        title,
        headline,
        body,
        callout,
        subheadline,
        footnote,
        caption,
        caption2
    };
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
inline constexpr foundation::NameTable<Font::TextStyle, 9> textStyleNames{{
    {Font::TextStyle::largeTitle, "largeTitle"},
    {Font::TextStyle::title, "title"},
    {Font::TextStyle::headline, "headline"},
    {Font::TextStyle::body, "body"},
    {Font::TextStyle::callout, "callout"},
    {Font::TextStyle::subheadline, "subheadline"},
    {Font::TextStyle::footnote, "footnote"},
    {Font::TextStyle::caption, "caption"},
    {Font::TextStyle::caption2, "caption2"},
}};
inline constexpr foundation::NameTable<Font::Weight, 9> weightNames{{
    {Font::Weight::ultraLight, "ultraLight"},
    {Font::Weight::thin, "thin"},
    {Font::Weight::light, "light"},
    {Font::Weight::regular, "regular"},
    {Font::Weight::medium, "medium"},
    {Font::Weight::semibold, "semibold"},
    {Font::Weight::bold, "bold"},
    {Font::Weight::heavy, "heavy"},
    {Font::Weight::black, "black"},
}};

/// The size and line height in points and the default weight of a text style.
struct TextStyleMetrics {
    double size;
    double lineHeight;
    Font::Weight weight;
};
/// A text style's metrics at the text size `textSize` (each of the twelve steps as given, not
/// raised to what widgets use: `widgetTextSize` does that).
[[nodiscard]] TextStyleMetrics metrics(Font::TextStyle style,
                                       DynamicTypeSize textSize = DynamicTypeSize::large);

/// The size in points of `font` at `textSize`: a text style's own size, or a custom font's
/// size scaled by its style's ratio to the style's size at large.
[[nodiscard]] double fontPointSize(const Font& font,
                                   DynamicTypeSize textSize = DynamicTypeSize::large);
/// The platform's line height for `font` at `textSize`, in points; a custom font keeps the
/// leading its style would have at the same size.
[[nodiscard]] double fontLineHeight(const Font& font,
                                    DynamicTypeSize textSize = DynamicTypeSize::large);

/// The weight named by the suffix after the last '-' of a PostScript name ("-SemiBold"), or
/// nothing when the name has no such suffix.
[[nodiscard]] std::optional<Font::Weight> weightFromPostScriptName(std::string_view name);

/// The weight `font` is drawn at: its own, else the one a custom font's PostScript name
/// promises ("Unbounded-Black" is black, in the bundle's face or in the system face standing
/// in for it), else its text style's. What drawing sets and what a check of emphasis reads.
[[nodiscard]] Font::Weight drawnWeight(const Font& font);

}  // namespace ui
