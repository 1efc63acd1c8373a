#pragma once
// What the desktop prefers, dark, light or neither, and where the window read it: the settings
// portal, GNOME's GSettings key, GTK's own setting, or nowhere; by the names GSettings spells and
// the window's events give. Compile-time constants.

#include "foundation/NameTable.hpp"

namespace host {

enum class ColorSchemePreference { noPreference, preferDark, preferLight };
enum class ColorSchemeSource { portal, gsettings, gtkSettings, none };

inline constexpr foundation::NameTable<ColorSchemePreference, 3> colorSchemePreferenceNames{{
    {ColorSchemePreference::noPreference, "default"},
    {ColorSchemePreference::preferDark, "prefer-dark"},
    {ColorSchemePreference::preferLight, "prefer-light"},
}};

inline constexpr foundation::NameTable<ColorSchemeSource, 4> colorSchemeSourceNames{{
    {ColorSchemeSource::portal, "portal"},
    {ColorSchemeSource::gsettings, "gsettings"},
    {ColorSchemeSource::gtkSettings, "gtkSettings"},
    {ColorSchemeSource::none, "none"},
}};

}  // namespace host
