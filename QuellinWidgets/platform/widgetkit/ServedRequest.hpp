#pragma once
// A request to the request server as its command line gives it, checked and typed. Parsing never
// throws: a bad argument yields a message that names it.
//
//   describe | timeline [--pictures DIR] | placeholder | snapshot [--preview]
//   render [--entry E] [--format tree|outline|png|svg|pdf] [--out PATH] [drawing options]
//   tap --family F --at X,Y [drawing options]
//   preview --out DIR [drawing options] | preview --record DIR [drawing options]
//   preview --verify DIR [--out REPORT] [--tolerance N] | preview --audit --out DIR
//   audit [--out DIR] [drawing options but --text-size and --layout-direction]
// Shared: --now, --family, --scheme, --locale, --time-zone, --out. Drawing: --device, --scale,
// --rendering-mode, --redacted, --text-size, --layout-direction (on timeline only with
// --pictures). timeline, render, tap, preview and audit also take --snapshot FILE|-.

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/RenderingMode.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"
#include "foundation/Date.hpp"
#include "foundation/NameTable.hpp"

namespace widgetkit {

struct ServedRequest {
    enum class Command { describe, timeline, placeholder, snapshot, render, tap, preview, audit };
    enum class Format { tree, outline, png, svg, pdf };
    /// Which entry `render` and `tap` draw.
    enum class EntrySource { current, placeholder, preview, timelineIndex };

    Command command = Command::describe;
    std::optional<foundation::Date> now{};
    /// Empty: every family the widget supports.
    std::vector<WidgetFamily> families{};
    /// Never empty; `timeline --pictures`, `preview` and `audit` draw more than one (`preview`
    /// and `audit` both unless --scheme names some).
    std::vector<ui::ColorScheme> schemes{ui::ColorScheme::light};
    /// Empty: the device's locale (`foundation::deviceLocaleIdentifier()`).
    std::string locale{};
    /// Empty: the device's time zone (`foundation::deviceTimeZoneIdentifier()`).
    std::string timeZone{};
    Format format = Format::tree;
    std::optional<std::string> outputPath{};
    /// `timeline`: the folder that receives a picture of every entry.
    std::optional<std::string> picturesFolder{};
    bool preview = false;
    /// `--snapshot`: the document the provider reads instead of the shared file, as an
    /// absolute path or "-" for standard input.
    std::optional<std::string> snapshotDocument{};
    /// `preview --record`: the folder that receives reference pictures and their manifest.
    std::optional<std::string> recordFolder{};
    /// `preview --verify`: the folder of the references to compare the pictures with.
    std::optional<std::string> verifyFolder{};
    /// `preview --verify`: how far a channel of a pixel may be from the reference's, 0 to 255.
    int tolerance = 2;
    /// `preview --audit`: the sheet with the audit's section.
    bool audit = false;
    EntrySource entrySource = EntrySource::current;
    std::size_t timelineIndex = 0;

    // Drawing.
    DeviceProfile device = DeviceProfile::defaultProfile();
    /// Pixels per point of PNG output: 1, 2 or 3.
    double scale = 3;
    /// Absent: full colour on the home screen, vibrant on the lock screen.
    std::optional<ui::RenderingMode> renderingMode{};
    bool redacted = false;
    /// The user's text-size setting the widget is drawn for.
    ui::DynamicTypeSize textSize = ui::DynamicTypeSize::large;
    /// Absent: the direction of the localization the bundle chose.
    std::optional<ui::LayoutDirection> layoutDirection{};
    /// Where `tap` touches the widget, in points.
    ui::Point tapPoint{};

    /// The one scheme of a request that draws in one.
    [[nodiscard]] ui::ColorScheme scheme() const { return schemes.front(); }
};

inline constexpr foundation::NameTable<ServedRequest::Command, 8> requestCommandNames{{
    {ServedRequest::Command::describe, "describe"},
    {ServedRequest::Command::timeline, "timeline"},
    {ServedRequest::Command::placeholder, "placeholder"},
    {ServedRequest::Command::snapshot, "snapshot"},
    {ServedRequest::Command::render, "render"},
    {ServedRequest::Command::tap, "tap"},
    {ServedRequest::Command::preview, "preview"},
    {ServedRequest::Command::audit, "audit"},
}};

inline constexpr foundation::NameTable<ServedRequest::Format, 5> requestFormatNames{{
    {ServedRequest::Format::tree, "tree"},
    {ServedRequest::Format::outline, "outline"},
    {ServedRequest::Format::png, "png"},
    {ServedRequest::Format::svg, "svg"},
    {ServedRequest::Format::pdf, "pdf"},
}};

/// The named entry sources; any other source is an index into the timeline.
inline constexpr foundation::NameTable<ServedRequest::EntrySource, 3> entrySourceNames{{
    {ServedRequest::EntrySource::current, "current"},
    {ServedRequest::EntrySource::placeholder, "placeholder"},
    {ServedRequest::EntrySource::preview, "preview"},
}};

/// What the command line asked for, a usage text to print (for --help), or why it is wrong.
struct ServedRequestParse {
    std::optional<ServedRequest> request;
    std::string helpText;
    std::string error;
};

[[nodiscard]] ServedRequestParse parseServedRequest(const std::vector<std::string>& arguments);

}  // namespace widgetkit
