#pragma once
// Draws the variants of a sheet one after the other, each as `render` draws it (laid out and
// painted as the PNG path paints it), and hands each picture to the caller while it is held,
// so that no more than one picture's pixels are kept at a time. Tells the progress on a
// terminal. Internal to the request server; a failure to paint fails the request.

#include <functional>
#include <iosfwd>

#include "QuellinWidgets/platform/ui/Picture.hpp"
#include "QuellinWidgets/platform/widgetkit/LaidOutWidget.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetPlan.hpp"

namespace widgetkit::detail {

struct DrawnVariant {
    const SheetVariant& variant;
    /// Where the variant lies in its plan.
    std::size_t section;
    const LaidOutWidget& laidOut;
    const ServedRequest& request;
    const ui::Picture& picture;
};

/// Draws every variant of `plan` in order with `request`'s drawing options; `what` names the
/// work in the progress line ("Drawing the sheet").
void drawSheet(const ServedRequest& request, const SheetPlan& plan, const char* what,
               std::ostream& err, const std::function<void(const DrawnVariant&)>& take);

}  // namespace widgetkit::detail
