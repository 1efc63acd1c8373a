#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"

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
    // No corner radius is published; 22 looks right on the 6.1-inch phone and the others
    // keep the same proportion to the small widget's side.
    static const std::vector<DeviceProfile> profiles{
        {"6.1-inch", {393, 852}, {158, 158}, {338, 158}, {338, 354}, {72, 72}, {160, 72}, {234, 26}, 22},
        {"6.7-inch", {430, 932}, {170, 170}, {364, 170}, {364, 382}, {76, 76}, {172, 76}, {257, 26}, 23.5},
        {"4.7-inch", {375, 667}, {148, 148}, {321, 148}, {321, 324}, {68, 68}, {153, 68}, {225, 26}, 20.5},
    };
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
