/*
 * Lists the widget families from the shared name table, filled once on the first call, and tells
 * the accessory families apart.
 */
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"

namespace widgetkit {

const std::vector<WidgetFamily>& allFamilies() {
    static const std::vector<WidgetFamily> families = widgetFamilyNames.values();
    return families;
}

bool isAccessory(WidgetFamily family) {
    return family == WidgetFamily::accessoryCircular ||
           family == WidgetFamily::accessoryRectangular || family == WidgetFamily::accessoryInline;
}

}  // namespace widgetkit
