#pragma once
// The widget families a host can show. The system widget offers five; the others exist so
// that a host may draw a widget in a family it did not declare.

#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/foundation/NameTable.hpp"

namespace widgetkit {

enum class WidgetFamily {
    systemSmall,
    systemMedium,
    systemLarge,
    systemExtraLarge,
    accessoryCircular,
    accessoryRectangular,
    accessoryInline,
};

/// Every family under its name as the toolkit spells it, in declaration order.
inline constexpr foundation::NameTable<WidgetFamily, 7> widgetFamilyNames{{
    {WidgetFamily::systemSmall, "systemSmall"},
    {WidgetFamily::systemMedium, "systemMedium"},
    {WidgetFamily::systemLarge, "systemLarge"},
    {WidgetFamily::systemExtraLarge, "systemExtraLarge"},
    {WidgetFamily::accessoryCircular, "accessoryCircular"},
    {WidgetFamily::accessoryRectangular, "accessoryRectangular"},
    {WidgetFamily::accessoryInline, "accessoryInline"},
}};

/// The family's name: "systemSmall", "accessoryInline"...
[[nodiscard]] constexpr std::string_view familyName(WidgetFamily family) { return widgetFamilyNames.nameOf(family); }
/// Every family, in declaration order.
[[nodiscard]] const std::vector<WidgetFamily>& allFamilies();
[[nodiscard]] bool isAccessory(WidgetFamily family);

}  // namespace widgetkit
