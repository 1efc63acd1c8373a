#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"

#include "contract/FamilySizes.hpp"

namespace widgetkit {

namespace {

// The platform's home-screen content margin; accessory families have no published figure and
// draw edge to edge.
constexpr double kHomeContentMargin = 16;

}  // namespace

ui::Size DeviceProfile::widgetSize(WidgetFamily family) const {
    switch (family) {
        case WidgetFamily::systemSmall: return systemSmall;
        case WidgetFamily::systemMedium: return systemMedium;
        case WidgetFamily::systemLarge:
        case WidgetFamily::systemExtraLarge: return systemLarge;
        case WidgetFamily::accessoryCircular: return accessoryCircular;
        case WidgetFamily::accessoryRectangular: return accessoryRectangular;
        case WidgetFamily::accessoryInline: return accessoryInline;
    }
    return systemLarge;
}

const std::vector<DeviceProfile>& DeviceProfile::all() {
    // The contract's table, which the live host checks every picture's size against.
    static const std::vector<DeviceProfile> profiles = [] {
        const auto size = [](contract::PointSize points) { return ui::Size{points.width, points.height}; };
        std::vector<DeviceProfile> made;
        for (const contract::DeviceSizes& sizes : contract::deviceSizes) {
            made.push_back({std::string(sizes.device), size(sizes.screen), size(sizes.systemSmall),
                            size(sizes.systemMedium), size(sizes.systemLarge), size(sizes.accessoryCircular),
                            size(sizes.accessoryRectangular), size(sizes.accessoryInline), sizes.homeCornerRadius});
        }
        return made;
    }();
    return profiles;
}

const DeviceProfile& DeviceProfile::defaultProfile() { return all().front(); }

std::optional<DeviceProfile> DeviceProfile::named(std::string_view name) {
    for (const DeviceProfile& profile : all()) {
        if (profile.name == name) return profile;
    }
    return std::nullopt;
}

ui::WidgetCanvas canvasFor(WidgetFamily family, const DeviceProfile& profile) {
    ui::WidgetCanvas canvas;
    canvas.size = profile.widgetSize(family);
    switch (family) {
        case WidgetFamily::accessoryCircular:
            canvas.shape = ui::WidgetCanvas::Shape::circle;
            break;
        case WidgetFamily::accessoryRectangular:
            canvas.shape = ui::WidgetCanvas::Shape::rectangle;
            break;
        case WidgetFamily::accessoryInline:
            canvas.shape = ui::WidgetCanvas::Shape::rectangle;
            canvas.isSingleLine = true;
            break;
        case WidgetFamily::systemSmall:
        case WidgetFamily::systemMedium:
        case WidgetFamily::systemLarge:
        case WidgetFamily::systemExtraLarge:
            canvas.shape = ui::WidgetCanvas::Shape::roundedRectangle;
            canvas.cornerRadius = profile.homeCornerRadius;
            canvas.cornerStyle = ui::WidgetCanvas::CornerStyle::continuous;
            canvas.contentMargin = kHomeContentMargin;
            canvas.hasTintedBackdrop = true;
            break;
    }
    return canvas;
}

}  // namespace widgetkit
