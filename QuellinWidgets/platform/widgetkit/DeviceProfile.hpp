#pragma once
// The phones a request can pretend to be: each profile is a row of the contract's table of
// screens and widget sizes in points, which the live host checks every picture against, and
// gives the canvas a family is drawn on. Profiles are constants, created
// once on first use (thread-safe) and shared read-only.

#include <optional>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/WidgetCanvas.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"
#include "contract/FamilySizes.hpp"

namespace widgetkit {

struct DeviceProfile {
    /// The phone's row of the contract's table: its name, screen, widget sizes and the corner
    /// radius of its home-screen families.
    contract::DeviceSizes sizes;

    /// "6.1-inch", "6.7-inch" or "4.7-inch".
    [[nodiscard]] std::string_view name() const { return sizes.device; }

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
