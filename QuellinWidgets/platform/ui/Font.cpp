/*
 * Turns a font description and a text size into points, line height and weight. Everything rests
 * on `metrics`, which reads a per-step table for four styles and scales the others along body's
 * curve; the two font functions then apply a custom size in proportion to the style's growth.
 * Weight is settled separately, from the explicit weight, the font's name or the style, and does
 * not depend on the text size.
 */
#include "QuellinWidgets/platform/ui/Font.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace ui {

namespace {

struct SizeAndLeading {
    double size;
    double lineHeight;
};
// One row per text size, xSmall to accessibility5, as the platform publishes them.
using StepTable = std::array<SizeAndLeading, 12>;

// Headline and body share these rows because they differ only in weight, which `largeMetrics`
// supplies.
constexpr StepTable kHeadlineAndBody{{
    {14, 19},
    {15, 20},
    {16, 21},
    {17, 22},
    {19, 24},
    {21, 26},
    {23, 29},
    {28, 34},
    {33, 40},
    {40, 48},
    {47, 56},
    {53, 62},
}};
constexpr StepTable kCaption{{
    {11, 13},
    {11, 13},
    {11, 13},
    {12, 16},
    {14, 19},
    {16, 21},
    {18, 23},
    {22, 28},
    {26, 32},
    {32, 39},
    {37, 44},
    {43, 51},
}};
constexpr StepTable kCaption2{{
    {11, 13},
    {11, 13},
    {11, 13},
    {11, 13},
    {13, 18},
    {15, 20},
    {17, 22},
    {20, 25},
    {24, 30},
    {29, 35},
    {34, 41},
    {40, 48},
}};

// The platform's sizes at the default text size ("large").
TextStyleMetrics largeMetrics(Font::TextStyle style) {
    using W = Font::Weight;
    switch (style) {
        case Font::TextStyle::largeTitle:
            return {34, 41, W::regular};
        case Font::TextStyle::title:
            return {28, 34, W::regular};
        case Font::TextStyle::headline:
            return {17, 22, W::semibold};
        case Font::TextStyle::body:
            return {17, 22, W::regular};
        case Font::TextStyle::callout:
            return {16, 21, W::regular};
        case Font::TextStyle::subheadline:
            return {15, 20, W::regular};
        case Font::TextStyle::footnote:
            return {13, 18, W::regular};
        case Font::TextStyle::caption:
            return {12, 16, W::regular};
        case Font::TextStyle::caption2:
            return {11, 13, W::regular};
    }
    // Reached only by a value outside the enumerators, which gets body's metrics.
    return {17, 22, W::regular};
}

}  // namespace

TextStyleMetrics metrics(Font::TextStyle style, DynamicTypeSize textSize) {
    TextStyleMetrics large = largeMetrics(style);
    // Used as a row index without a range check, so the enumerators must run from 0 to 11 in the
    // tables' row order.
    const auto step = static_cast<std::size_t>(textSize);
    const StepTable* table = style == Font::TextStyle::caption    ? &kCaption
                             : style == Font::TextStyle::caption2 ? &kCaption2
                             : style == Font::TextStyle::headline || style == Font::TextStyle::body
                                 ? &kHeadlineAndBody
                                 : nullptr;
    // Size and leading come from the table even at large; only the weight is taken from `large`.
    if (table != nullptr) return {(*table)[step].size, (*table)[step].lineHeight, large.weight};
    // The styles widgets here do not use follow body's curve, rounded to whole points: our
    // choice where no table is at hand.
    const SizeAndLeading body = kHeadlineAndBody[step];
    // Callout where body is {28, 34}: the ratio is 28/17, so 16 becomes 26.35, rounded to 26, and
    // its line height 21 becomes 34.59, rounded to 35.
    const double ratio =
        body.size / kHeadlineAndBody[static_cast<std::size_t>(DynamicTypeSize::large)].size;
    return {std::round(large.size * ratio), std::round(large.lineHeight * ratio), large.weight};
}

double fontPointSize(const Font& font, DynamicTypeSize textSize) {
    const double styleSize = metrics(font.style, textSize).size;
    if (!font.customSize) return styleSize;
    // A 20-point font relative to caption, at the step where caption is 18, gives 20 * 18 / 12 =
    // 30. The result is not rounded.
    return *font.customSize * styleSize / metrics(font.style).size;
}

double fontLineHeight(const Font& font, DynamicTypeSize textSize) {
    const TextStyleMetrics style = metrics(font.style, textSize);
    // Keeps the style's ratio of leading to size: that 30-point font gets 23 * 30 / 18, about
    // 38.3.
    return font.customSize ? style.lineHeight * fontPointSize(font, textSize) / style.size
                           : style.lineHeight;
}

std::optional<Font::Weight> weightFromPostScriptName(std::string_view name) {
    const auto dash = name.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view suffix = name.substr(dash + 1);
    struct Entry {
        std::string_view suffix;
        Font::Weight weight;
    };
    static constexpr std::array<Entry, 11> table{{
        {"Thin", Font::Weight::thin},
        {"ExtraLight", Font::Weight::ultraLight},
        {"UltraLight", Font::Weight::ultraLight},
        {"Light", Font::Weight::light},
        {"Regular", Font::Weight::regular},
        {"Medium", Font::Weight::medium},
        {"SemiBold", Font::Weight::semibold},
        {"Bold", Font::Weight::bold},
        {"ExtraBold", Font::Weight::heavy},
        {"Heavy", Font::Weight::heavy},
        {"Black", Font::Weight::black},
    }};
    // The match is exact and case-sensitive, so "BoldItalic", "bold" or an empty suffix after a
    // final dash gives nothing.
    for (const Entry& entry : table) {
        if (entry.suffix == suffix) return entry.weight;
    }
    return std::nullopt;
}

Font::Weight drawnWeight(const Font& font) {
    if (font.explicitWeight) return *font.explicitWeight;
    if (font.customName) {
        // An unrecognised name falls through to the style, so a custom font without a weight
        // suffix relative to headline is semibold.
        if (const std::optional<Font::Weight> named = weightFromPostScriptName(*font.customName))
            return *named;
    }
    return metrics(font.style).weight;
}

}  // namespace ui
