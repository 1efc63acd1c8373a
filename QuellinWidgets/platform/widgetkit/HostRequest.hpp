#pragma once
// A request to the widget host as its command line gives it, checked and typed. Parsing never
// throws: a bad argument yields a message that names it.
//
//   describe | timeline | placeholder | snapshot [--preview]
//   render [--entry E] [--format tree|outline|png|svg|pdf] [--out PATH] [drawing options]
//   tap --family F --at X,Y [drawing options]
//   preview --out DIR [drawing options]
// Shared: --now, --family, --scheme, --locale, --time-zone. Drawing: --device, --scale,
// --rendering-mode, --redacted.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuellinWidgets/platform/foundation/Date.hpp"
#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/RenderingMode.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"

namespace widgetkit {

struct HostRequest {
    enum class Command { describe, timeline, placeholder, snapshot, render, tap, preview };
    enum class Format { tree, outline, png, svg, pdf };
    /// Which entry `render` draws.
    enum class EntrySource { current, placeholder, preview, timelineIndex };

    Command command = Command::describe;
    std::optional<foundation::Date> now;
    /// Absent: every family the widget supports.
    std::optional<WidgetFamily> family;
    ui::ColorScheme scheme = ui::ColorScheme::light;
    /// Empty: the device's locale (`foundation::deviceLocaleIdentifier()`).
    std::string locale;
    /// Empty: the device's time zone (`foundation::deviceTimeZoneIdentifier()`).
    std::string timeZone;
    Format format = Format::tree;
    std::optional<std::string> outputPath;
    bool preview = false;
    EntrySource entrySource = EntrySource::current;
    std::size_t timelineIndex = 0;

    // Drawing.
    DeviceProfile device = DeviceProfile::defaultProfile();
    /// Pixels per point of PNG output: 1, 2 or 3.
    double scale = 3;
    /// Absent: full colour on the home screen, vibrant on the lock screen.
    std::optional<ui::RenderingMode> renderingMode;
    bool redacted = false;
    /// Where `tap` touches the widget, in points.
    ui::Point tapPoint;
};

/// What the command line asked for, a usage text to print (for --help), or why it is wrong.
struct HostRequestParse {
    std::optional<HostRequest> request;
    std::string helpText;
    std::string error;
};

[[nodiscard]] HostRequestParse parseHostRequest(const std::vector<std::string>& arguments);

}  // namespace widgetkit
