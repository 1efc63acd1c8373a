#pragma once
// The tool's widget-center commands, for scripts: `reload [--kind K]` asks the live host for new
// timelines through the same library apps link, and `configurations` lists the widgets on show.
// Each prints what happened as JSON on standard output and tells it by its exit status.

#include <optional>
#include <string>

namespace tool {

/// The exit statuses of the widget-center commands; scripts tell outcomes apart by them. The two
/// that are no failure of the caller's follow BSD sysexits.
enum class CenterExitStatus : int {
    /// A reload sent now or joined to the running request; the widgets listed.
    success = 0,
    /// The host did not answer in time, or answered what the tool cannot read.
    failure = 1,
    /// A bad argument, or a kind the host does not show (the message names it).
    badArgument = 2,
    /// No widget host serves the widget center, so no widget is on show (EX_UNAVAILABLE).
    noWidgetHost = 69,
    /// The reload waits for the daily budget until the date given (EX_TEMPFAIL).
    reloadDeferred = 75,
};

/// `reload`: of the widgets of `kind`, or of all; the exit status.
[[nodiscard]] int reloadTimelines(const std::optional<std::string>& kind);
/// `configurations`: the widgets on show; the exit status.
[[nodiscard]] int printCurrentConfigurations();

}  // namespace tool
