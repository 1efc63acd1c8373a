#pragma once
// Which pictures the host asks the extension for: families, schemes, scale, rendering mode,
// redaction, and the locale and time zone texts are shown in. A plain value that a surface
// changes to ask for other pictures.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// The widget families the extension declares, by the names its command line takes.
[[nodiscard]] std::span<const std::string_view> widgetFamilyNames();

struct PictureSettings {
    std::vector<std::string> families{widgetFamilyNames().begin(), widgetFamilyNames().end()};
    /// "light" and/or "dark".
    std::vector<std::string> schemes{"light"};
    /// Pixels per point: 1, 2 or 3.
    int scale = 2;
    /// "fullColor", "vibrant" or "accented"; nothing: the extension's default per family.
    std::optional<std::string> renderingMode;
    bool redacted = false;
    /// Empty: the extension uses the device's.
    std::string locale;
    std::string timeZone;

    friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

}  // namespace host
