/*
 * Builds one timeline entry's view, lays it out for a family and scheme, and derives from that the
 * paint settings and the image file. The constructor does the building and the layout, so the two
 * methods only read what it stored. The renderer is reached through requireRenderer alone, which
 * turns a failed load into a RequestFailure.
 */
#include "QuellinWidgets/platform/widgetkit/LaidOutWidget.hpp"

#include <ostream>

#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"

namespace widgetkit::detail {

namespace {

// The scope is a named local so that it is still alive while entry.view() runs; an unnamed
// temporary would be destroyed before that call.
ui::View buildView(const AnyTimelineEntry& entry, const ui::EnvironmentValues& environment) {
    const ui::EnvironmentScope scope(environment);
    return entry.view();
}

}  // namespace

const ui::Renderer& requireRenderer() {
    std::string error;
    const ui::Renderer* shared = ui::Renderer::shared(&error);
    if (shared == nullptr) {
        throw RequestFailure{contract::ExitStatus::drawingUnavailable,
                             "cannot load the drawing library: " + error};
    }
    return *shared;
}

// Members are initialised in the order the struct declares them, whatever this list says. The
// layout reads environment, canvas and texts, so it must stay declared after all three.
LaidOutWidget::LaidOutWidget(const ServedRequest& request, const AnyTimelineEntry& entry,
                             WidgetFamily family_, ui::ColorScheme scheme)
    : family(family_),
      environment(environmentFor(request, family_, scheme)),
      texts(environment),
      canvas(canvasFor(family_, request.device)),
      layout(requireRenderer().layout(buildView(entry, environment), canvas, texts)),
      isPlaceholder(entry.isPlaceholder) {}

ui::PaintOptions LaidOutWidget::paintOptions(const ServedRequest& request) const {
    ui::PaintOptions options;
    options.scale = request.scale;
    // A mode the request names wins. Otherwise an accessory family gets vibrant, and is then
    // painted dark below even when it was laid out with the light scheme.
    options.renderingMode = request.renderingMode.value_or(
        contract::isAccessory(family) ? ui::RenderingMode::vibrant : ui::RenderingMode::fullColor);
    options.redacted = request.redacted;
    // As the platform's host does, a placeholder is always drawn redacted, all of it, whether
    // or not the request asks for redaction and whatever the view marks as private.
    options.placeholder = isPlaceholder;
    // The lock screen shows its widgets light on a dark backdrop.
    options.colorScheme = options.renderingMode == ui::RenderingMode::vibrant
                              ? ui::ColorScheme::dark
                              : environment.colorScheme;
    return options;
}

void LaidOutWidget::writePicture(const ServedRequest& request, ui::ImageFormat format,
                                 const std::filesystem::path& path, std::string_view option) const {
    // A false result is reported under the option that supplied the path.
    if (!requireRenderer().writeImage(format, path, layout, canvas, texts, paintOptions(request))) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             std::string(option) + ": cannot write '" + path.string() + "'"};
    }
}

void reportMissingFonts(std::ostream& err) {
    for (const std::string& name : requireRenderer().missingCustomFonts()) {
        err << "quellin-widgets: font '" << name
            << "' is not in the bundle; drawn in the system font instead\n";
    }
}

}  // namespace widgetkit::detail
