#include "host/EventLog.hpp"

#include <unistd.h>

namespace host {

EventLog EventLog::standardStreams() { return EventLog(stdout, ::isatty(STDERR_FILENO) ? stderr : nullptr); }

void EventLog::hostEvent(const HostEvent& event) {
    // A reader that went away must not stop the host: write errors are dropped (SIGPIPE is
    // ignored by the program), and the pictures on show are still kept up to date.
    const std::string line = event.jsonLine() + '\n';
    std::fwrite(line.data(), 1, line.size(), forMachines_);
    std::fflush(forMachines_);
    if (forPeople_ != nullptr) {
        const std::string text = event.humanLine() + '\n';
        std::fwrite(text.data(), 1, text.size(), forPeople_);
        std::fflush(forPeople_);
    }
}

}  // namespace host
