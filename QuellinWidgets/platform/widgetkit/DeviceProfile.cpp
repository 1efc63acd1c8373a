#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"

#include "contract/FamilySizes.hpp"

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
    static const std::vector<DeviceProfile> profiles = [] {
        std::vector<DeviceProfile> made;
        for (const contract::DeviceSizes& row : contract::deviceSizes) {
            made.push_back({std::string(row.device), ui::Size{row.screen.width, row.screen.height},
                            row.homeCornerRadius, row});
        }
        return made;
    }();
    return profiles;
}

const DeviceProfile& DeviceProfile::defaultProfile() {
    return all().front();
}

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
