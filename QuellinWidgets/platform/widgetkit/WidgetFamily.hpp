#pragma once
// The widget families a host can show, as the toolkit spells the type: the contract's families,
// which the host names on its command line and in answers, and which say the screen each one
// belongs to. The system widget offers five; the others exist so that a host may draw a widget
// in a family it did not declare.

#include <vector>

#include "contract/WidgetFamily.hpp"

namespace widgetkit {

using WidgetFamily = contract::WidgetFamily;

/// Every family, in declaration order.
[[nodiscard]] const std::vector<WidgetFamily>& allFamilies();

}  // namespace widgetkit
