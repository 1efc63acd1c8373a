#pragma once
// What the window's user chose to see: which families, which colour scheme (or the desktop's),
// which rendering mode, the text size and layout direction, and whether the device is shown locked.
// A plain value; turning it into the pictures the host asks for is a pure function of it, the
// desktop's scheme and the scale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/PictureSettings.hpp"

namespace host {

enum class SchemeChoice { desktop, light, dark };

/// "desktop", "light" or "dark".
[[nodiscard]] std::string_view schemeChoiceName(SchemeChoice choice);
[[nodiscard]] std::optional<SchemeChoice> schemeChoiceNamed(std::string_view name);

/// The scale the window's pictures are drawn at for a monitor's scale factor: the factor
/// itself, kept within the 1 to 3 pixels per point the extension draws.
[[nodiscard]] int pictureScaleFor(int monitorScaleFactor);

struct WindowChoices {
    /// Shown families, in the order the extension declares them; never empty.
    std::vector<std::string> families{contract::declaredFamilyNames.begin(),
                                      contract::declaredFamilyNames.end()};
    SchemeChoice scheme = SchemeChoice::desktop;
    /// Nothing: the extension's default per family.
    std::optional<std::string> renderingMode;
    /// A locked device: privacy-sensitive content redacted.
    bool locked = false;
    /// A name from `contract::dynamicTypeSizeNames`.
    std::string textSize{contract::dynamicTypeSizeNames.nameOf(contract::kDefaultDynamicTypeSize)};
    /// A name from `contract::layoutDirectionNames`; nothing: the extension's own choice.
    std::optional<std::string> layoutDirection;

    [[nodiscard]] bool shows(std::string_view family) const;
    /// The choices with `family` shown or hidden. Hiding the last family shown changes nothing:
    /// a window with nothing to show would ask the extension for nothing.
    [[nodiscard]] WindowChoices withFamily(std::string_view family, bool shown) const;
    /// "light" or "dark": the chosen scheme, or the desktop's (`desktopScheme`) when following it.
    [[nodiscard]] std::string schemeShown(std::string_view desktopScheme) const;
    /// The pictures to ask for: `base` (locale, time zone) with these choices, one scheme and
    /// the window's scale.
    [[nodiscard]] contract::PictureSettings pictureSettings(const contract::PictureSettings& base,
                                                            std::string_view desktopScheme,
                                                            int scale) const;

    friend bool operator==(const WindowChoices&, const WindowChoices&) = default;
};

}  // namespace host
