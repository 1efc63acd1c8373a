#pragma once
// The widget families, by the names both processes use on the command line and in answers.
// The widget itself offers five (`declaredFamilies`); the others exist so that a request may
// draw the widget in a family it did not declare. Compile-time constants.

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

/// The families the widget declares, in the order a host offers them.
inline constexpr std::array<std::string_view, 5> declaredFamilyNames{
    "systemSmall", "systemMedium", "accessoryInline", "accessoryCircular", "accessoryRectangular"};

}  // namespace contract
