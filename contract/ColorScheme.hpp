#pragma once
// The colour schemes a request draws in, by the names both processes use. Compile-time
// constants.

#include "foundation/NameTable.hpp"

namespace contract {

enum class ColorScheme { light, dark };

inline constexpr foundation::NameTable<ColorScheme, 2> colorSchemeNames{{
    {ColorScheme::light, "light"},
    {ColorScheme::dark, "dark"},
}};

}  // namespace contract
