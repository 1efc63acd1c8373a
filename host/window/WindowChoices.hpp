#pragma once
// What the window's user chose to see: which families, which colour scheme (or the desktop's),
// which rendering mode, the text size and layout direction, and whether the device is shown locked.
// A plain value; turning it into the pictures the host asks for is a pure function of it, the
// desktop's scheme and the scale.

#include <optional>
#include <vector>

#include "contract/PictureSettings.hpp"
#include "host/SchemeChoice.hpp"

namespace host {

/// The scale the window's pictures are drawn at for a monitor's scale factor: the factor
/// itself, kept within the 1 to 3 pixels per point the extension draws.
[[nodiscard]] int pictureScaleFor(int monitorScaleFactor);

struct WindowChoices {
    /// Shown families, in the order the extension declares them; never empty.
    std::vector<contract::WidgetFamily> families{contract::declaredFamilies.begin(),
                                                 contract::declaredFamilies.end()};
    SchemeChoice scheme = SchemeChoice::desktop;
    /// Nothing: the extension's default per family.
    std::optional<contract::RenderingMode> renderingMode;
    /// A locked device: privacy-sensitive content redacted.
    bool locked = false;
    contract::DynamicTypeSize textSize = contract::kDefaultDynamicTypeSize;
    /// Nothing: the extension's own choice.
    std::optional<contract::LayoutDirection> layoutDirection;

    [[nodiscard]] bool shows(contract::WidgetFamily family) const;
    /// The choices with `family` shown or hidden. Hiding the last family shown changes nothing:
    /// a window with nothing to show would ask the extension for nothing.
    [[nodiscard]] WindowChoices withFamily(contract::WidgetFamily family, bool shown) const;
    /// The chosen scheme, or the desktop's (`desktopScheme`) when following it.
    [[nodiscard]] contract::ColorScheme schemeShown(contract::ColorScheme desktopScheme) const;
    /// The pictures to ask for: `base` (locale, time zone) with these choices, one scheme and
    /// the window's scale.
    [[nodiscard]] contract::PictureSettings pictureSettings(const contract::PictureSettings& base,
                                                            contract::ColorScheme desktopScheme,
                                                            int scale) const;

    friend bool operator==(const WindowChoices&, const WindowChoices&) = default;
};

}  // namespace host
