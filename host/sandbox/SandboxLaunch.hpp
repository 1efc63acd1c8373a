#pragma once
// What it takes to start one request in its sandbox, and what the sandbox said once the request
// has ended. Before: the command line (bwrap's, then the launcher's, under bubblewrap), the
// environment the child gets, and the descriptors it inherits: the policy for the launcher and
// a pipe for its word, and under bubblewrap the seccomp filter and bwrap's status. After: why
// the sandbox could not be set up, if it could not — bwrap never told that the sandbox ran, the
// launcher said it refused, or, under Landlock, it never said it applied the policy, since then
// nothing is known to have confined the extension. GLib-free; the runner does the spawning.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/FileDescriptor.hpp"
#include "host/sandbox/SandboxKind.hpp"
#include "host/sandbox/SandboxPolicy.hpp"

namespace host::sandbox {

/// A descriptor the child inherits as `target`; the host closes its own copy once the child
/// has started.
struct InheritedDescriptor {
    foundation::FileDescriptor descriptor;
    int target = -1;
};

class SandboxLaunch {
  public:
    /// The launch of `executable` with `arguments` in a sandbox of `kind` made of `policy`;
    /// `bubblewrap` and `seccompProgram` are bwrap's path and its compiled filter. `none` runs
    /// the executable as it is, with the host's environment. Nothing, with `problem` said, when
    /// the descriptors cannot be made.
    [[nodiscard]] static std::optional<SandboxLaunch> prepare(
        SandboxKind kind, const std::filesystem::path& executable,
        const std::vector<std::string>& arguments, const SandboxPolicy& policy,
        const std::filesystem::path& bubblewrap, const std::string& seccompProgram,
        std::string& problem);

    [[nodiscard]] SandboxKind kind() const { return kind_; }
    [[nodiscard]] const std::vector<std::string>& commandLine() const { return commandLine_; }
    /// The child's whole environment, "NAME=value" each; nothing: the host's own.
    [[nodiscard]] const std::optional<std::vector<std::string>>& environment() const {
        return environment_;
    }
    /// Taken by the runner to hand them to the child.
    [[nodiscard]] std::vector<InheritedDescriptor>& inherited() { return inherited_; }
    /// The sandbox's own memory-backed folders, as paths in its view, whose contents count
    /// against the footprint cap.
    [[nodiscard]] std::vector<std::string> scratchFolders() const;

    /// Once the run has ended: why its sandbox could not be set up or was not confirmed, with
    /// `standardError` for bwrap's own message; nothing when it held.
    [[nodiscard]] std::optional<std::string> problemAfterRun(const std::string& standardError);
    /// Under bubblewrap, an exit status above 128 is bwrap's way of telling that the extension
    /// was killed by the signal 128 less: the signal, for a status that says one.
    [[nodiscard]] std::optional<int> signalOfExitStatus(int exitStatus) const;

  private:
    SandboxKind kind_ = SandboxKind::none;
    std::vector<std::string> commandLine_;
    std::optional<std::vector<std::string>> environment_;
    std::vector<InheritedDescriptor> inherited_;
    /// The host's ends of the launcher's word and of bwrap's status.
    foundation::FileDescriptor launcherWord_, bubblewrapStatus_;
};

}  // namespace host::sandbox
