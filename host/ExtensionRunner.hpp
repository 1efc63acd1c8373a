#pragma once
// Runs the extension's launcher as a child process, one request at a time, under the limits
// the platform puts on an extension: a cap on its footprint (private dirty memory plus swap of
// every process of the request, sampled only while it runs) and a time limit, either of which
// kills it. Each request is a process group of its own, killed whole when a limit is hit, when
// the request is abandoned and when its first process ends; that process dies with the host.
// Standard output is the answer; the end of standard error is kept for the failure report.
// Works on the thread-default GLib main context, from that context's thread only, and never
// blocks it. The footprint alone is watched from a thread of each run's own (a
// FootprintSampler), because the cap must hold and the peak be measured while the main loop is
// busy, for instance drawing a window: that thread kills the group over the cap by itself, and
// the run reads what it found only after joining it, once the child has ended. Stopping a run
// waits at most for a footprint reading in progress, a few milliseconds.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/RunLimits.hpp"
#include "host/RunOutcome.hpp"

namespace host {

class ExtensionRunner {
  public:
    using Completion = std::function<void(RunOutcome)>;
    /// How much of standard error a failure report keeps.
    static constexpr std::size_t kKeptErrorBytes = 4096;

    ExtensionRunner(std::filesystem::path executable, RunLimits limits);
    /// Kills a child still running; its completion is never called.
    ~ExtensionRunner();
    ExtensionRunner(const ExtensionRunner&) = delete;
    ExtensionRunner& operator=(const ExtensionRunner&) = delete;

    /// Starts the executable with `arguments` (after its own path). `completion` is called
    /// once, from the main loop, when it has ended (also when it cannot start). False, and no
    /// call, while another run has not ended.
    bool start(const std::vector<std::string>& arguments, Completion completion);
    [[nodiscard]] bool isRunning() const { return run_ != nullptr; }
    /// The running child's process id, or 0. It leads the request's process group.
    [[nodiscard]] int processId() const;
    /// Kills the running child and its process group without calling its completion, and
    /// stops watching its footprint before it returns.
    void abandon();

    [[nodiscard]] const std::filesystem::path& executable() const { return executable_; }
    [[nodiscard]] const RunLimits& limits() const { return limits_; }

    struct Run;

  private:
    std::filesystem::path executable_;
    RunLimits limits_;
    std::shared_ptr<Run> run_;
};

}  // namespace host
