/*
 * Builds the device profiles from the contract's size table and derives from a profile what a
 * widget is drawn on. The other lookups go through all(), so they share one list and its order.
 */
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"

#include "contract/FamilySizes.hpp"
#include "contract/WidgetShape.hpp"

namespace widgetkit {

namespace {

// The platform's home-screen content margin; accessory families have no published figure and
// draw edge to edge.
constexpr double kHomeContentMargin = 16;

}  // namespace

ui::Size DeviceProfile::widgetSize(WidgetFamily family) const {
    const contract::PointSize points = sizes.widgetSize(family);
    return {points.width, points.height};
}

const std::vector<DeviceProfile>& DeviceProfile::all() {
    // The list is built once and never changed, so references into it stay valid.
    static const std::vector<DeviceProfile> profiles = [] {
        std::vector<DeviceProfile> made;
        for (const contract::DeviceSizes& row : contract::deviceSizes) {
            made.push_back({row});
        }
        return made;
    }();
    return profiles;
}

const DeviceProfile& DeviceProfile::defaultProfile() {
    // The default is whichever row stands first in the contract's table, so reordering that table
    // changes it.
    return all().front();
}

std::optional<DeviceProfile> DeviceProfile::named(std::string_view name) {
    for (const DeviceProfile& profile : all()) {
        if (profile.name() == name) return profile;
    }
    return std::nullopt;
}

ui::WidgetCanvas canvasFor(WidgetFamily family, const DeviceProfile& profile) {
    ui::WidgetCanvas canvas;
    canvas.outline = contract::widgetShape(family, profile.sizes);
    if (family == WidgetFamily::accessoryInline) canvas.isSingleLine = true;
    // Accessory families skip this and keep the margin and backdrop values a new canvas starts
    // with.
    if (!isAccessory(family)) {
        canvas.contentMargin = kHomeContentMargin;
        canvas.hasTintedBackdrop = true;
    }
    return canvas;
}

}  // namespace widgetkit
