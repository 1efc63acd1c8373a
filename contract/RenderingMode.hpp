#pragma once
// How a host shows the widget (full colour on the home screen, vibrant on the lock screen,
// accented on a tinted home screen), by the names both processes use. Compile-time constants.

#include "foundation/NameTable.hpp"

namespace contract {

enum class RenderingMode { fullColor, vibrant, accented };

inline constexpr foundation::NameTable<RenderingMode, 3> renderingModeNames{{
    {RenderingMode::fullColor, "fullColor"},
    {RenderingMode::vibrant, "vibrant"},
    {RenderingMode::accented, "accented"},
}};

}  // namespace contract
