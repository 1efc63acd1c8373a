#pragma once
// The widget families a host can show. The system widget offers five; the others exist so
// that a host may draw a widget in a family it did not declare.

#include <optional>
#include <string_view>
#include <vector>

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

/// The family's name as the toolkit spells it: "systemSmall", "accessoryInline"...
[[nodiscard]] std::string_view familyName(WidgetFamily family);
/// The family with that exact name, or nothing.
[[nodiscard]] std::optional<WidgetFamily> familyNamed(std::string_view name);
/// Every family, in declaration order.
[[nodiscard]] const std::vector<WidgetFamily>& allFamilies();
[[nodiscard]] bool isAccessory(WidgetFamily family);

}  // namespace widgetkit
