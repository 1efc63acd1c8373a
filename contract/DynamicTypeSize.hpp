#pragma once
// The user's text-size setting, the platform's twelve steps from xSmall to accessibility5, by
// the names both processes use: the host passes one on with a request, the extension draws at
// it. Compile-time constants.

#include "foundation/NameTable.hpp"

namespace contract {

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

/// What the extension draws at when a request names no text size.
inline constexpr DynamicTypeSize kDefaultDynamicTypeSize = DynamicTypeSize::large;

}  // namespace contract
