#pragma once
// Writes the host's events where people and programs read them: one JSON line per event on
// standard output, flushed at once; and, when standard error is a terminal, one short line of
// text per event there too. A host observer.

#include <cstdio>

#include "host/HostController.hpp"

namespace host {

class EventLog : public HostObserver {
public:
    /// `forPeople` gets the text lines; nothing when it is null.
    EventLog(std::FILE* forMachines, std::FILE* forPeople) : forMachines_(forMachines), forPeople_(forPeople) {}
    /// Standard output, and standard error when it is a terminal.
    [[nodiscard]] static EventLog standardStreams();

    void hostEvent(const HostEvent& event) override;

private:
    std::FILE* forMachines_;
    std::FILE* forPeople_;
};

}  // namespace host
