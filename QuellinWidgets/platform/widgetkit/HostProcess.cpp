/*
 * Holds the launch arguments in a function-local static, built on first use, and the exit status
 * in an atomic that starts at 0; only the status may be set while other threads read.
 */
#include "QuellinWidgets/platform/widgetkit/HostProcess.hpp"

#include <atomic>

namespace widgetkit::HostProcess {

namespace {
std::vector<std::string>& storedArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}
std::atomic<int> storedExitStatus{0};
}  // namespace

void setArguments(std::vector<std::string> arguments) { storedArguments() = std::move(arguments); }
const std::vector<std::string>& arguments() { return storedArguments(); }
void setExitStatus(int status) { storedExitStatus = status; }
int exitStatus() { return storedExitStatus; }

}  // namespace widgetkit::HostProcess
