#pragma once
// The request server's commands behind `serveRequest`, one function each. Internal to the
// server: each answers with the document it made for machines, writes notes for people to
// `err`, and reports a failed request by throwing `RequestFailure`, which `serveRequest` turns
// into a message and an exit status. No command writes to standard output itself.

#include <iosfwd>
#include <string>

#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"
#include "contract/ExitStatus.hpp"

namespace widgetkit::detail {

struct RequestFailure {
    contract::ExitStatus status;
    std::string message;
};

/// A command's answer for machines.
struct RequestAnswer {
    std::string document;
    /// True when `--out` named where the command's pictures went: the answer then lists them on
    /// standard output instead of going to `--out` itself.
    bool outWasPictures = false;
    /// A check that ran and found something (a mismatch, a problem) answers, and says so in its
    /// exit status too.
    contract::ExitStatus status = contract::ExitStatus::success;
};

[[nodiscard]] RequestAnswer describe(const ServedRequest& request,
                                     const WidgetConfiguration& widget);
[[nodiscard]] RequestAnswer timeline(const ServedRequest& request,
                                     const WidgetConfiguration& widget, std::ostream& err);
[[nodiscard]] RequestAnswer placeholder(const ServedRequest& request,
                                        const WidgetConfiguration& widget);
[[nodiscard]] RequestAnswer snapshot(const ServedRequest& request,
                                     const WidgetConfiguration& widget);
[[nodiscard]] RequestAnswer render(const ServedRequest& request, const WidgetConfiguration& widget,
                                   std::ostream& err);
[[nodiscard]] RequestAnswer tap(const ServedRequest& request, const WidgetConfiguration& widget);
[[nodiscard]] RequestAnswer preview(const ServedRequest& request, const WidgetConfiguration& widget,
                                    std::ostream& err);
[[nodiscard]] RequestAnswer audit(const ServedRequest& request, const WidgetConfiguration& widget,
                                  std::ostream& err);

// ---- Shared by the commands ----

/// The provider context of a request: its one family, when it names one.
[[nodiscard]] TimelineProviderContext contextFor(const ServedRequest& request);
/// The families a request draws: those it names, else every family the widget supports.
[[nodiscard]] std::vector<WidgetFamily> familiesFor(const ServedRequest& request,
                                                    const WidgetConfiguration& widget);
/// The environment a render of `family` runs in: the given scheme, the request's text size and
/// direction, and its locale and time zone, which the server has already filled in with the
/// device's where none was named.
[[nodiscard]] ui::EnvironmentValues environmentFor(const ServedRequest& request,
                                                   WidgetFamily family, ui::ColorScheme scheme);
[[nodiscard]] AnyTimeline requireTimeline(const WidgetConfiguration& widget,
                                          const TimelineProviderContext& context);
[[nodiscard]] AnyTimelineEntry requireSnapshot(const WidgetConfiguration& widget,
                                               const TimelineProviderContext& context);
/// The entry `render` and `tap` draw, as `--entry` chose it.
[[nodiscard]] AnyTimelineEntry entryToDraw(const ServedRequest& request,
                                           const WidgetConfiguration& widget);

}  // namespace widgetkit::detail
