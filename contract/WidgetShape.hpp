#pragma once
// Whether a point in points lies on a widget of a family: the circular family is a circle,
// home-screen families are rectangles with rounded corners of the phone's radius, the others
// plain rectangles. A host answers taps with it: a point off the shape opens nothing. Pure.

#include "contract/FamilySizes.hpp"
#include "contract/WidgetFamily.hpp"

namespace contract {

[[nodiscard]] bool widgetShapeContains(WidgetFamily family, const DeviceSizes& device, double x,
                                       double y);

}  // namespace contract
