#pragma once
// Which pictures the host asks the extension for: families, schemes, scale, rendering mode,
// redaction, text size, layout direction, and the locale and time zone texts are shown in. A
// plain value that a surface changes to ask for other pictures; the request's arguments name
// its values.

#include <optional>
#include <string>
#include <vector>

#include "contract/ColorScheme.hpp"
#include "contract/DynamicTypeSize.hpp"
#include "contract/LayoutDirection.hpp"
#include "contract/RenderingMode.hpp"
#include "contract/WidgetFamily.hpp"

namespace contract {

struct PictureSettings {
    std::vector<WidgetFamily> families{declaredFamilies.begin(), declaredFamilies.end()};
    std::vector<ColorScheme> schemes{ColorScheme::light};
    /// Pixels per point: 1, 2 or 3.
    int scale = 2;
    /// Nothing: the extension's default per family.
    std::optional<RenderingMode> renderingMode;
    bool redacted = false;
    DynamicTypeSize textSize = kDefaultDynamicTypeSize;
    /// Nothing: the extension follows the localization it chose.
    std::optional<LayoutDirection> layoutDirection;
    /// Empty: the extension uses the device's.
    std::string locale;
    std::string timeZone;

    friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

/// "<family>-<scheme>" ("systemSmall-light"): how a picture of a family in a scheme is named in
/// file names and events, on both sides.
[[nodiscard]] inline std::string pictureName(WidgetFamily family, ColorScheme scheme) {
    return std::string(widgetFamilyNames.nameOf(family)) + "-" +
           std::string(colorSchemeNames.nameOf(scheme));
}

}  // namespace contract
