#pragma once
// The extension's process: the launch arguments that `NSExtensionMain` received and the exit
// status of the request the request server served. Set once at start, read by the server.

#include <string>
#include <vector>

namespace widgetkit::ExtensionProcess {

void setArguments(std::vector<std::string> arguments);
[[nodiscard]] const std::vector<std::string>& arguments();
void setExitStatus(int status);
[[nodiscard]] int exitStatus();

}  // namespace widgetkit::ExtensionProcess
