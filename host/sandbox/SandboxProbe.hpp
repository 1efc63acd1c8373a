#pragma once
// Which sandboxes work on this machine, found by trying them once: bubblewrap runs a program
// in a sandbox made as a request's is (user, PID and network namespaces, the view, the seccomp
// filter); Landlock needs the kernel's ABI 1 or later and seccomp filters. `auto` takes
// bubblewrap, else Landlock, else fails and says why each did not work; it never takes `none`.
// Blocks for the few milliseconds bubblewrap takes; call it once, when the host starts.

#include <filesystem>
#include <optional>
#include <string>

#include "host/sandbox/SandboxKind.hpp"

namespace host::sandbox {

/// The bwrap program on the PATH; nothing when there is none.
[[nodiscard]] std::optional<std::filesystem::path> bubblewrapProgram();
/// Why bubblewrap cannot make a request's sandbox here; nothing when it can.
[[nodiscard]] std::optional<std::string> bubblewrapProblem();
/// Why Landlock with seccomp cannot sandbox a request here; nothing when it can.
[[nodiscard]] std::optional<std::string> landlockProblem();

struct SandboxSelection {
    /// The sandbox the requests run in; nothing when the choice cannot be met.
    std::optional<SandboxKind> kind;
    /// Why not, when it cannot.
    std::string problem;
};

/// The sandbox `choice` comes to on this machine.
[[nodiscard]] SandboxSelection selectSandbox(SandboxChoice choice);

}  // namespace host::sandbox
