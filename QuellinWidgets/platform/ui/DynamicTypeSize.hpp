#pragma once
// The user's text-size setting, the platform's twelve steps from xSmall to accessibility5, and
// the step a widget draws at: widgets follow the setting from large upward, so the three
// smaller steps draw as large. Pure values and a compile-time name table.

#include "contract/DynamicTypeSize.hpp"

namespace ui {

// The names are the contract's: the host passes them on with its requests.
using DynamicTypeSize = contract::DynamicTypeSize;
inline constexpr const auto& dynamicTypeSizeNames = contract::dynamicTypeSizeNames;

/// The step a widget draws at for the setting `size`: large for anything smaller.
[[nodiscard]] constexpr DynamicTypeSize widgetTextSize(DynamicTypeSize size) {
    return size < DynamicTypeSize::large ? DynamicTypeSize::large : size;
}

}  // namespace ui
