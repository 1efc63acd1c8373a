#pragma once
// The request server: serves one request from its command line against a widget declaration.
// Commands: describe, timeline, placeholder, snapshot, render, tap, preview (ServedRequest.hpp).
// Machine output is JSON on `out` (or the file `--out` names); notes and errors go to `err`,
// and the exit status says how the request ended (contract/ExitStatus.hpp).

#include <iosfwd>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit {

/// Serves the request in `arguments` (the first is the program name); returns the exit status.
[[nodiscard]] int serveRequest(const WidgetConfiguration& widget,
                               const std::vector<std::string>& arguments, std::ostream& out,
                               std::ostream& err);

}  // namespace widgetkit
