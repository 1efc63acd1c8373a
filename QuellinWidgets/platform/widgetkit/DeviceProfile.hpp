#pragma once
// The phones a request can pretend to be: each profile gives the screen and the size of every
// widget family in points, and the canvas a family is drawn on. The sizes are the contract's
// table, which the live host checks every picture against. Profiles are constants, created
// once on first use (thread-safe) and shared read-only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"
#include "contract/FamilySizes.hpp"

namespace widgetkit {

struct DeviceProfile {
    std::string name;  ///< "6.1-inch", "6.7-inch" or "4.7-inch"
    ui::Size screen;
    /// Corner radius of the home-screen families.
    double homeCornerRadius = 22;
    /// The phone's row of the contract's table.
    contract::DeviceSizes sizes;

    /// The widget's size in points for `family` on this phone.
    [[nodiscard]] ui::Size widgetSize(WidgetFamily family) const;

    /// The 6.1-inch phone, the profile used when none is chosen.
    [[nodiscard]] static const DeviceProfile& defaultProfile();
    /// Every profile, the default first.
    [[nodiscard]] static const std::vector<DeviceProfile>& all();
    /// The profile with exactly that name, or nothing.
    [[nodiscard]] static std::optional<DeviceProfile> named(std::string_view name);
};

/// The canvas `family` is drawn on, in the contract's outline of the family on this phone:
/// home-screen families have 16 pt content margins and stand on a tinted backdrop when
/// accented; lock-screen families have no margins; the inline family shows one line.
[[nodiscard]] ui::WidgetCanvas canvasFor(WidgetFamily family, const DeviceProfile& profile);

}  // namespace widgetkit
