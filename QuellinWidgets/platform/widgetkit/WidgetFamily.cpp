/*
 * Copies the families out of the contract's name table on the first call and returns that same
 * list afterwards.
 */
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"

namespace widgetkit {

const std::vector<WidgetFamily>& allFamilies() {
    static const std::vector<WidgetFamily> families = contract::widgetFamilyNames.values();
    return families;
}

}  // namespace widgetkit
