#pragma once
// The host's commands behind `runWidgetHost`, one function each. Internal to the host: each
// answers with the document it made for machines, writes notes for people to `err`, and
// reports a failed request by throwing `HostFailure`, which `runWidgetHost` turns into a
// message and an exit status. No command writes to standard output itself.

#include <iosfwd>
#include <string>

#include "QuellinWidgets/platform/widgetkit/HostExitStatus.hpp"
#include "QuellinWidgets/platform/widgetkit/HostRequest.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit::detail {

struct HostFailure {
    HostExitStatus status;
    std::string message;
};

/// A command's answer for machines.
struct HostAnswer {
    std::string document;
    /// True when `--out` named where the command's pictures went: the answer then lists them on
    /// standard output instead of going to `--out` itself.
    bool outWasPictures = false;
};

[[nodiscard]] HostAnswer describe(const HostRequest& request, const WidgetConfiguration& widget);
[[nodiscard]] HostAnswer timeline(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& err);
[[nodiscard]] HostAnswer placeholder(const HostRequest& request, const WidgetConfiguration& widget);
[[nodiscard]] HostAnswer snapshot(const HostRequest& request, const WidgetConfiguration& widget);
[[nodiscard]] HostAnswer render(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& err);
[[nodiscard]] HostAnswer tap(const HostRequest& request, const WidgetConfiguration& widget);
[[nodiscard]] HostAnswer preview(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& err);

// ---- Shared by the commands ----

/// The provider context of a request: its one family, when it names one.
[[nodiscard]] TimelineProviderContext contextFor(const HostRequest& request);
/// The families a request draws: those it names, else every family the widget supports.
[[nodiscard]] std::vector<WidgetFamily> familiesFor(const HostRequest& request, const WidgetConfiguration& widget);
/// The environment a render of `family` runs in: the given scheme, the request's text size and
/// direction, and its locale and time zone, which the host has already filled in with the
/// device's where none was named.
[[nodiscard]] ui::EnvironmentValues environmentFor(const HostRequest& request, WidgetFamily family,
                                                  ui::ColorScheme scheme);
[[nodiscard]] AnyTimeline requireTimeline(const WidgetConfiguration& widget, const TimelineProviderContext& context);
[[nodiscard]] AnyTimelineEntry requireSnapshot(const WidgetConfiguration& widget, const TimelineProviderContext& context);
/// The entry `render` and `tap` draw, as `--entry` chose it.
[[nodiscard]] AnyTimelineEntry entryToDraw(const HostRequest& request, const WidgetConfiguration& widget);

}  // namespace widgetkit::detail
