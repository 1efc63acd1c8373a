#pragma once
// The widget families a host can show. The system widget offers five; the others exist so
// that a host may draw a widget in a family it did not declare.

#include <string_view>
#include <vector>

#include "contract/WidgetFamily.hpp"

namespace widgetkit {

using WidgetFamily = contract::WidgetFamily;
/// Every family under its name as the toolkit spells it, in declaration order.
inline constexpr const auto& widgetFamilyNames = contract::widgetFamilyNames;

/// The family's name: "systemSmall", "accessoryInline"...
[[nodiscard]] constexpr std::string_view familyName(WidgetFamily family) {
    return widgetFamilyNames.nameOf(family);
}
/// Every family, in declaration order.
[[nodiscard]] const std::vector<WidgetFamily>& allFamilies();
[[nodiscard]] bool isAccessory(WidgetFamily family);

}  // namespace widgetkit
