#pragma once
// Which way the widget is laid out, by the names both processes use: the host may force one
// with a request; without it the extension follows the localization the bundle chose.
// Compile-time constants.

#include "foundation/NameTable.hpp"

namespace contract {

enum class LayoutDirection { leftToRight, rightToLeft };

inline constexpr foundation::NameTable<LayoutDirection, 2> layoutDirectionNames{{
    {LayoutDirection::leftToRight, "leftToRight"},
    {LayoutDirection::rightToLeft, "rightToLeft"},
}};

}  // namespace contract
