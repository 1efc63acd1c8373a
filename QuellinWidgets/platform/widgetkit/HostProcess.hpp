#pragma once
// The process the host runs in: the launch arguments that `NSExtensionMain` received and the
// exit status of the request the host served. Set once at start, read by the host.

#include <string>
#include <vector>

namespace widgetkit::HostProcess {

void setArguments(std::vector<std::string> arguments);
[[nodiscard]] const std::vector<std::string>& arguments();
void setExitStatus(int status);
[[nodiscard]] int exitStatus();

}  // namespace widgetkit::HostProcess
