/*
 * Keeps the launch arguments and exit status as process-wide state behind plain functions.
 */
#include "QuellinWidgets/platform/widgetkit/ExtensionProcess.hpp"

#include <atomic>

namespace widgetkit::ExtensionProcess {

namespace {
std::vector<std::string>& storedArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}
// Atomic, so one thread may set it while another reads; the arguments have no such guard and must
// be set first.
std::atomic<int> storedExitStatus{0};
}  // namespace

void setArguments(std::vector<std::string> arguments) {
    storedArguments() = std::move(arguments);
}
const std::vector<std::string>& arguments() {
    return storedArguments();
}
void setExitStatus(int status) {
    storedExitStatus = status;
}
int exitStatus() {
    return storedExitStatus;
}

}  // namespace widgetkit::ExtensionProcess
