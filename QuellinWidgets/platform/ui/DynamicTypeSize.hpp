#pragma once
// The user's text-size setting, the platform's twelve steps from xSmall to accessibility5, and
// the step a widget draws at: widgets follow the setting from large upward, so the three
// smaller steps draw as large. Pure values and a compile-time name table.

#include "QuellinWidgets/platform/foundation/NameTable.hpp"

namespace ui {

enum class DynamicTypeSize {
    xSmall,
    small,
    medium,
    large,
    xLarge,
    xxLarge,
    xxxLarge,
    accessibility1,
    accessibility2,
    accessibility3,
    accessibility4,
    accessibility5,
};

inline constexpr foundation::NameTable<DynamicTypeSize, 12> dynamicTypeSizeNames{{
    {DynamicTypeSize::xSmall, "xSmall"},
    {DynamicTypeSize::small, "small"},
    {DynamicTypeSize::medium, "medium"},
    {DynamicTypeSize::large, "large"},
    {DynamicTypeSize::xLarge, "xLarge"},
    {DynamicTypeSize::xxLarge, "xxLarge"},
    {DynamicTypeSize::xxxLarge, "xxxLarge"},
    {DynamicTypeSize::accessibility1, "accessibility1"},
    {DynamicTypeSize::accessibility2, "accessibility2"},
    {DynamicTypeSize::accessibility3, "accessibility3"},
    {DynamicTypeSize::accessibility4, "accessibility4"},
    {DynamicTypeSize::accessibility5, "accessibility5"},
}};

/// The step a widget draws at for the setting `size`: large for anything smaller.
[[nodiscard]] constexpr DynamicTypeSize widgetTextSize(DynamicTypeSize size) {
    return size < DynamicTypeSize::large ? DynamicTypeSize::large : size;
}

}  // namespace ui
