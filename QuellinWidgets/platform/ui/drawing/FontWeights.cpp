/*
 * Translates the toolkit's nine font weights into Pango's by a plain switch, with regular as the
 * fallback.
 */
#include "QuellinWidgets/platform/ui/drawing/FontWeights.hpp"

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
        // The names cross here: Pango's ULTRABOLD (800) sits below its HEAVY (900), so `heavy`
        // takes the former and `black` the latter, which keeps the order of the weights.
        case Font::Weight::heavy:
            return PANGO_WEIGHT_ULTRABOLD;
        case Font::Weight::black:
            return PANGO_WEIGHT_HEAVY;
    }
    // Reached only by a value that is none of the enumerators.
    return PANGO_WEIGHT_NORMAL;
}

}  // namespace ui
