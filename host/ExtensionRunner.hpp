#pragma once
// Runs the extension's launcher as a child process, one request at a time, in its sandbox (see
// host/sandbox/) and under the limits the platform puts on an extension: a cap on its footprint
// (see RequestFootprint: every process of the request and the memory only they reach, sampled
// only while it runs), a task limit and a time limit, any of which kills it. Each request is a
// process group of its own, killed whole when a limit is hit, when the request is abandoned and
// when its first process ends; that process dies with the host, and under bubblewrap its PID
// namespace, with every process in it, dies with that process. A sandbox that cannot be set up
// ends the request as `cannotStart` with bubblewrap's or the launcher's reason; a run the
// launcher did not confirm it sandboxed under Landlock is never taken for an answer.
// Standard output is the answer; the end of standard error is kept for the failure report.
// Works on the thread-default GLib main context, from that context's thread only, and never
// blocks it. The footprint alone is watched from a thread of each run's own (a
// FootprintSampler), because the cap must hold and the peak be measured while the main loop is
// busy, for instance drawing a window: that thread kills the group over a limit by itself, and
// the run reads what it found only after joining it, once the child has ended. Stopping a run
// waits at most for a footprint reading in progress, a few milliseconds.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/RunLimits.hpp"
#include "host/RunOutcome.hpp"
#include "host/sandbox/SandboxKind.hpp"
#include "host/sandbox/SandboxPolicy.hpp"

namespace host {

class ExtensionRunner {
  public:
    using Completion = std::function<void(RunOutcome)>;
    /// How much of standard error a failure report keeps.
    static constexpr std::size_t kKeptErrorBytes = 4096;

    /// Runs `executable` in sandboxes of `sandbox`; `none` runs it as a plain child process
    /// with the host's environment, as a test's script.
    ExtensionRunner(std::filesystem::path executable, RunLimits limits,
                    sandbox::SandboxKind sandbox = sandbox::SandboxKind::none);
    /// Kills a child still running; its completion is never called.
    ~ExtensionRunner();
    ExtensionRunner(const ExtensionRunner&) = delete;
    ExtensionRunner& operator=(const ExtensionRunner&) = delete;

    /// Starts the executable with `arguments` (after its own path), in a sandbox made of
    /// `policy` unless the runner's sandbox is `none`. `completion` is called once, from the
    /// main loop, when it has ended (also when it cannot start). False, and no call, while
    /// another run has not ended.
    bool start(const std::vector<std::string>& arguments, Completion completion,
               const sandbox::SandboxPolicy& policy = {});
    [[nodiscard]] bool isRunning() const { return run_ != nullptr; }
    /// The running child's process id, or 0. It leads the request's process group; under
    /// bubblewrap it is bwrap, whose sandbox holds the extension.
    [[nodiscard]] int processId() const;
    /// Kills the running child and its process group without calling its completion, and
    /// stops watching its footprint before it returns.
    void abandon();

    [[nodiscard]] const std::filesystem::path& executable() const { return executable_; }
    [[nodiscard]] const RunLimits& limits() const { return limits_; }
    [[nodiscard]] sandbox::SandboxKind sandbox() const { return sandbox_; }

    struct Run;

  private:
    std::filesystem::path executable_;
    RunLimits limits_;
    sandbox::SandboxKind sandbox_;
    /// For bubblewrap, found and compiled on the first run.
    std::optional<std::filesystem::path> bubblewrap_;
    std::string seccompProgram_, sandboxProblem_;
    bool sandboxPrepared_ = false;
    std::shared_ptr<Run> run_;

    /// Finds bwrap and compiles the filter once; false, with `sandboxProblem_`, when it cannot.
    bool prepareSandbox();
};

}  // namespace host
