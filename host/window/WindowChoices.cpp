#include "host/window/WindowChoices.hpp"

#include <algorithm>

#include "contract/ColorScheme.hpp"

namespace host {

std::string_view schemeChoiceName(SchemeChoice choice) {
    switch (choice) {
        case SchemeChoice::desktop:
            return "desktop";
        case SchemeChoice::light:
            return "light";
        case SchemeChoice::dark:
            return "dark";
    }
    return "desktop";
}

std::optional<SchemeChoice> schemeChoiceNamed(std::string_view name) {
    for (const SchemeChoice choice :
         {SchemeChoice::desktop, SchemeChoice::light, SchemeChoice::dark}) {
        if (schemeChoiceName(choice) == name) return choice;
    }
    return std::nullopt;
}

int pictureScaleFor(int monitorScaleFactor) {
    return std::clamp(monitorScaleFactor, 1, 3);
}

bool WindowChoices::shows(std::string_view family) const {
    return std::find(families.begin(), families.end(), family) != families.end();
}

WindowChoices WindowChoices::withFamily(std::string_view family, bool shown) const {
    const auto declared = contract::declaredFamilyNames;
    if (std::find(declared.begin(), declared.end(), family) == declared.end()) return *this;
    if (!shown && families.size() == 1 && shows(family)) return *this;
    WindowChoices changed = *this;
    changed.families.clear();
    for (std::string_view name : declared) {
        const bool wanted = name == family ? shown : shows(name);
        if (wanted) changed.families.emplace_back(name);
    }
    return changed;
}

std::string WindowChoices::schemeShown(std::string_view desktopScheme) const {
    using contract::ColorScheme;
    const auto named = [](ColorScheme shown) {
        return std::string(contract::colorSchemeNames.nameOf(shown));
    };
    switch (scheme) {
        case SchemeChoice::light:
            return named(ColorScheme::light);
        case SchemeChoice::dark:
            return named(ColorScheme::dark);
        case SchemeChoice::desktop:
            break;
    }
    // Anything the desktop says that is not dark shows light, as the platform does.
    return named(contract::colorSchemeNames.valueNamed(desktopScheme).value_or(ColorScheme::light));
}

contract::PictureSettings WindowChoices::pictureSettings(const contract::PictureSettings& base,
                                                         std::string_view desktopScheme,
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
