#pragma once
// How one run of the extension ended, with what it printed and how much memory and time it
// took: what the runner reports and the host's failure events tell. A plain value.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct RunOutcome {
    enum class Ending {
        exited,
        signalled,
        memoryCap,
        taskLimit,
        timeLimit,
        outputTooLarge,
        cannotStart
    };
    Ending ending = Ending::exited;
    /// For `exited`.
    int exitStatus = 0;
    /// For `signalled`.
    int signal = 0;
    std::string standardOutput;
    /// The last few kilobytes of standard error.
    std::string standardError;
    /// The largest footprint read while it ran (for `memoryCap`, the one over the cap);
    /// nothing when it ended before the first reading.
    std::optional<std::uint64_t> peakFootprintBytes;
    /// The most processes and threads read while it ran (for `taskLimit`, the count over the
    /// limit); nothing when it ended before the first reading.
    std::optional<int> peakTasks;
    std::chrono::milliseconds elapsed{0};
    /// For `cannotStart`: why the program could not be run, or its sandbox not be set up.
    std::string startError;

    [[nodiscard]] bool succeeded() const { return ending == Ending::exited && exitStatus == 0; }
};

}  // namespace host
