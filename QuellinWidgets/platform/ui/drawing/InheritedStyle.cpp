/*
 * Derives a child style by copying the parent's and overwriting what the view sets itself; the
 * text size passes through unchanged.
 */
#include "QuellinWidgets/platform/ui/drawing/InheritedStyle.hpp"

namespace ui {

InheritedStyle InheritedStyle::inside(const View& view) const {
    const Modifiers& own = view.modifiers();
    InheritedStyle style = *this;
    if (own.font) style.font = own.font;
    if (own.lineLimit) style.lineLimit = own.lineLimit;
    if (own.minimumScaleFactor) style.minimumScaleFactor = own.minimumScaleFactor;
    if (own.tracking) style.tracking = own.tracking;
    // This can only switch on: no descendant turns it off again.
    if (own.monospacedDigit) style.monospacedDigit = true;
    if (own.foregroundStyle) style.foregroundStyle = own.foregroundStyle;
    if (own.tint) style.tint = own.tint;
    // The stored value is copied, so an explicit false ends an ancestor's true.
    if (own.widgetAccentable) style.accentGroup = *own.widgetAccentable;
    if (own.privacySensitive) style.privacySensitive = *own.privacySensitive;
    return style;
}

}  // namespace ui
