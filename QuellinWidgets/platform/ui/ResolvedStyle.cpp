/*
 * Derives a view's style by copying its parent's and overriding only what the view itself sets, so
 * an explicit false ends an inherited marking.
 */
#include "QuellinWidgets/platform/ui/ResolvedStyle.hpp"

#include "QuellinWidgets/platform/ui/View.hpp"

namespace ui {

ResolvedStyle ResolvedStyle::inside(const View& view) const {
    const Modifiers& own = view.modifiers();
    ResolvedStyle style = *this;
    style.inherit(own);
    if (own.widgetAccentable) style.accentGroup = *own.widgetAccentable;
    if (own.privacySensitive) style.privacySensitive = *own.privacySensitive;
    return style;
}

}  // namespace ui
