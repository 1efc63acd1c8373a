#pragma once
// The modifiers that hold for every view inside the one they are set on, unless a view inside
// sets its own: the text settings (font, line limit, minimum scale factor, tracking, tabular
// digits) and the colours (foreground style, and the tint of progress bars). A view's
// `Modifiers` hold them as set on that view; a `ResolvedStyle` holds them as they stand at a
// view after inheritance. Absent means "not set". A plain value.

#include <optional>

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "QuellinWidgets/platform/ui/Font.hpp"

namespace ui {

struct InheritedModifiers {
    std::optional<Font> font;
    std::optional<int> lineLimit;
    std::optional<double> minimumScaleFactor;
    std::optional<double> tracking;
    bool monospacedDigit = false;
    std::optional<Color> foregroundStyle;
    std::optional<Color> tint;

    /// Takes every setting `own` has over this one's: what a view inside sets wins over what
    /// it inherits.
    void inherit(const InheritedModifiers& own) {
        if (own.font) font = own.font;
        if (own.lineLimit) lineLimit = own.lineLimit;
        if (own.minimumScaleFactor) minimumScaleFactor = own.minimumScaleFactor;
        if (own.tracking) tracking = own.tracking;
        if (own.monospacedDigit) monospacedDigit = true;
        if (own.foregroundStyle) foregroundStyle = own.foregroundStyle;
        if (own.tint) tint = own.tint;
    }

    friend bool operator==(const InheritedModifiers&, const InheritedModifiers&) = default;
};

}  // namespace ui
