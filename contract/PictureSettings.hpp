#pragma once
// Which pictures the host asks the extension for: families, schemes, scale, rendering mode,
// redaction, text size, layout direction, and the locale and time zone texts are shown in. A plain
// value that a surface changes to ask for other pictures; names are those of the contract's name
// tables.

#include <optional>
#include <string>
#include <vector>

#include "contract/DynamicTypeSize.hpp"
#include "contract/LayoutDirection.hpp"
#include "contract/WidgetFamily.hpp"

namespace contract {

struct PictureSettings {
    /// Names from `widgetFamilyNames`.
    std::vector<std::string> families{declaredFamilyNames.begin(), declaredFamilyNames.end()};
    /// Names from `colorSchemeNames`.
    std::vector<std::string> schemes{"light"};
    /// Pixels per point: 1, 2 or 3.
    int scale = 2;
    /// A name from `renderingModeNames`; nothing: the extension's default per family.
    std::optional<std::string> renderingMode;
    bool redacted = false;
    /// A name from `dynamicTypeSizeNames`.
    std::string textSize{dynamicTypeSizeNames.nameOf(kDefaultDynamicTypeSize)};
    /// A name from `layoutDirectionNames`; nothing: the extension follows the localization it
    /// chose.
    std::optional<std::string> layoutDirection;
    /// Empty: the extension uses the device's.
    std::string locale;
    std::string timeZone;

    friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

}  // namespace contract
