#pragma once
// The host's commands behind `runWidgetHost`, one function each. Internal to the host: they
// write machine output to `out`, notes for people to `err`, and report a failed request by
// throwing `HostFailure`, which `runWidgetHost` turns into a message and an exit status.

#include <iosfwd>
#include <string>

#include "QuellinWidgets/platform/widgetkit/HostRequest.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetHost.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit::detail {

/// Exit status when the provider or the drawing library fails the host.
inline constexpr int kHostFaultStatus = 70;

struct HostFailure {
    int status;
    std::string message;
};

/// The environment a render of `family` runs in: the given scheme, and the request's locale and
/// time zone, which the host has already filled in with the device's where none was named.
[[nodiscard]] ui::EnvironmentValues environmentFor(const HostRequest& request, WidgetFamily family,
                                                  ui::ColorScheme scheme);
[[nodiscard]] AnyTimeline requireTimeline(const WidgetConfiguration& widget, const TimelineProviderContext& context);
[[nodiscard]] AnyTimelineEntry requireSnapshot(const WidgetConfiguration& widget, const TimelineProviderContext& context);
/// Writes `bytes` to `path` atomically, or fails the request as a bad `--out`.
void writeOutput(const std::string& path, const std::string& bytes);

void render(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& out, std::ostream& err);
void tap(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& out, std::ostream& err);
void preview(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& out, std::ostream& err);

}  // namespace widgetkit::detail
