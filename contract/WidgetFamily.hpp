#pragma once
// The widget families, by the names both processes use on the command line and in answers, by
// the names people read, and by the screen each belongs to. The widget itself offers five
// (`declaredFamilies`); the others exist so that a request may draw the widget in a family it
// did not declare. Compile-time constants.

#include <array>
#include <string_view>

#include "foundation/NameTable.hpp"

namespace contract {

enum class WidgetFamily {
    systemSmall,
    systemMedium,
    systemLarge,
    systemExtraLarge,
    accessoryCircular,
    accessoryRectangular,
    accessoryInline,
};

/// Every family under its name, in declaration order.
inline constexpr foundation::NameTable<WidgetFamily, 7> widgetFamilyNames{{
    {WidgetFamily::systemSmall, "systemSmall"},
    {WidgetFamily::systemMedium, "systemMedium"},
    {WidgetFamily::systemLarge, "systemLarge"},
    {WidgetFamily::systemExtraLarge, "systemExtraLarge"},
    {WidgetFamily::accessoryCircular, "accessoryCircular"},
    {WidgetFamily::accessoryRectangular, "accessoryRectangular"},
    {WidgetFamily::accessoryInline, "accessoryInline"},
}};

/// Every family as a menu or a screen reader names it, without its screen ("Small").
inline constexpr foundation::NameTable<WidgetFamily, 7> widgetFamilyDisplayNames{{
    {WidgetFamily::systemSmall, "Small"},
    {WidgetFamily::systemMedium, "Medium"},
    {WidgetFamily::systemLarge, "Large"},
    {WidgetFamily::systemExtraLarge, "Extra large"},
    {WidgetFamily::accessoryCircular, "Circular"},
    {WidgetFamily::accessoryRectangular, "Rectangular"},
    {WidgetFamily::accessoryInline, "Inline"},
}};

/// The families the widget declares, in the order a host offers them.
inline constexpr std::array<WidgetFamily, 5> declaredFamilies{
    WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::accessoryInline,
    WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular};

/// The lock screen's families; the others stand on the home screen.
[[nodiscard]] constexpr bool isAccessory(WidgetFamily family) {
    return family == WidgetFamily::accessoryCircular ||
           family == WidgetFamily::accessoryRectangular || family == WidgetFamily::accessoryInline;
}

[[nodiscard]] constexpr bool isHomeScreen(WidgetFamily family) {
    return !isAccessory(family);
}

}  // namespace contract
