#pragma once
// The widget host: serves one request from its command line against a widget declaration.
// Commands: describe, timeline, placeholder, snapshot [--preview], render. Machine output is
// JSON on `out`; a bad argument is named on `err` and answered with exit status 2.

#include <iosfwd>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit {

/// Exit status for a request the host cannot parse.
inline constexpr int kBadArgumentStatus = 2;

/// Serves the request in `arguments` (the first is the program name); returns the exit status.
[[nodiscard]] int runWidgetHost(const WidgetConfiguration& widget,
                                const std::vector<std::string>& arguments, std::ostream& out,
                                std::ostream& err);

}  // namespace widgetkit
