#pragma once
// Which colour scheme the window shows: the desktop's preference, or light or dark whatever the
// desktop prefers; chosen on the command line (`window --scheme`) and in the window's menu, by
// the names both use. Compile-time constants.

#include "contract/ColorScheme.hpp"
#include "foundation/NameTable.hpp"

namespace host {

enum class SchemeChoice { desktop, light, dark };

/// As the command line, the menu's actions and the window's events name them.
inline constexpr foundation::NameTable<SchemeChoice, 3> schemeChoiceNames{{
    {SchemeChoice::desktop, "desktop"},
    {SchemeChoice::light, "light"},
    {SchemeChoice::dark, "dark"},
}};

/// The scheme `choice` shows while the desktop prefers `desktopScheme`.
[[nodiscard]] constexpr contract::ColorScheme schemeShown(SchemeChoice choice,
                                                          contract::ColorScheme desktopScheme) {
    switch (choice) {
        case SchemeChoice::light:
            return contract::ColorScheme::light;
        case SchemeChoice::dark:
            return contract::ColorScheme::dark;
        case SchemeChoice::desktop:
            break;
    }
    return desktopScheme;
}

}  // namespace host
