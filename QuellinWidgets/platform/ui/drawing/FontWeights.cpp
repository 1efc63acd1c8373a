#include "QuellinWidgets/platform/ui/drawing/FontWeights.hpp"

#include <array>

namespace ui {

PangoWeight pangoWeight(Font::Weight weight) {
    switch (weight) {
        case Font::Weight::ultraLight:
            return PANGO_WEIGHT_ULTRALIGHT;
        case Font::Weight::thin:
            return PANGO_WEIGHT_THIN;
        case Font::Weight::light:
            return PANGO_WEIGHT_LIGHT;
        case Font::Weight::regular:
            return PANGO_WEIGHT_NORMAL;
        case Font::Weight::medium:
            return PANGO_WEIGHT_MEDIUM;
        case Font::Weight::semibold:
            return PANGO_WEIGHT_SEMIBOLD;
        case Font::Weight::bold:
            return PANGO_WEIGHT_BOLD;
        case Font::Weight::heavy:
            return PANGO_WEIGHT_ULTRABOLD;
        case Font::Weight::black:
            return PANGO_WEIGHT_HEAVY;
    }
    return PANGO_WEIGHT_NORMAL;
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
    for (const Entry& entry : table) {
        if (entry.suffix == suffix) return entry.weight;
    }
    return std::nullopt;
}

}  // namespace ui
