/*
 * Works on the window's choices as a value: withFamily answers with a changed copy, and
 * pictureSettings lays the choices over a base that it leaves untouched.
 */
#include "host/window/WindowChoices.hpp"

#include <algorithm>

namespace host {

int pictureScaleFor(int monitorScaleFactor) {
    return std::clamp(monitorScaleFactor, 1, 3);
}

bool WindowChoices::shows(contract::WidgetFamily family) const {
    return std::find(families.begin(), families.end(), family) != families.end();
}

WindowChoices WindowChoices::withFamily(contract::WidgetFamily family, bool shown) const {
    const auto& declared = contract::declaredFamilies;
    if (std::find(declared.begin(), declared.end(), family) == declared.end()) return *this;
    // Hiding a family that is already hidden passes this test and yields an equal copy.
    if (!shown && families.size() == 1 && shows(family)) return *this;
    WindowChoices changed = *this;
    changed.families.clear();
    // Rebuilding in declared order keeps the order independent of the clicks: with A, B, C
    // declared and A, C shown, showing B gives A, B, C.
    for (const contract::WidgetFamily candidate : declared) {
        const bool wanted = candidate == family ? shown : shows(candidate);
        if (wanted) changed.families.push_back(candidate);
    }
    return changed;
}

contract::ColorScheme WindowChoices::schemeShown(contract::ColorScheme desktopScheme) const {
    // The qualifier is needed, since the plain name would find this member and not the free
    // function.
    return host::schemeShown(scheme, desktopScheme);
}

contract::PictureSettings WindowChoices::pictureSettings(const contract::PictureSettings& base,
                                                         contract::ColorScheme desktopScheme,
                                                         int scale) const {
    contract::PictureSettings settings = base;
    settings.families = families;
    settings.schemes = {schemeShown(desktopScheme)};
    settings.scale = pictureScaleFor(scale);
    settings.renderingMode = renderingMode;
    settings.redacted = locked;
    settings.textSize = textSize;
    settings.layoutDirection = layoutDirection;
    return settings;
}

}  // namespace host
