#include "QuellinWidgets/platform/ui/drawing/LabelGeometry.hpp"

#include <algorithm>

#include "QuellinWidgets/platform/ui/drawing/SymbolGlyphs.hpp"

namespace ui {

namespace {
// The toolkit's label leaves roughly a third of an em between its icon and its title.
constexpr double kGapToFontSize = 0.3;
}  // namespace

LabelGeometry LabelGeometry::forFontSize(double fontSize) {
    return {ui::symbolSide(fontSize), fontSize * kGapToFontSize};
}

double LabelGeometry::titleWidth(double width) const {
    return std::max(0.0, width - symbolSide - gap);
}

Size LabelGeometry::labelSize(Size title) const {
    return {symbolSide + gap + title.width, std::max(symbolSide, title.height)};
}

Rect LabelGeometry::symbolRect(const Rect& frame) const {
    return {frame.x, frame.y + (frame.height - symbolSide) / 2, symbolSide, symbolSide};
}

Rect LabelGeometry::titleRect(const Rect& frame, Size title) const {
    return {frame.x + symbolSide + gap, frame.y + (frame.height - title.height) / 2, title.width,
            title.height};
}

}  // namespace ui
