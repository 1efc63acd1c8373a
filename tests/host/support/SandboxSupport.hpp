#pragma once
// The sandboxes the host can run requests in on this machine, for tests run in each: a test of
// a sandbox this machine cannot make is skipped, saying why (bubblewrap or user namespaces
// missing, a kernel without Landlock).

#include <optional>
#include <string>

#include "host/sandbox/SandboxKind.hpp"
#include "host/sandbox/SandboxProbe.hpp"

namespace testing_support {

using host::sandbox::SandboxKind;

/// Why requests cannot run in `kind` here; nothing when they can (`none` always can).
[[nodiscard]] inline std::optional<std::string> whySandboxCannotRun(SandboxKind kind) {
    switch (kind) {
        case SandboxKind::bubblewrap:
            return host::sandbox::bubblewrapProblem();
        case SandboxKind::landlock:
            return host::sandbox::landlockProblem();
        case SandboxKind::none:
            return std::nullopt;
    }
    return std::nullopt;
}

/// The sandbox `--sandbox auto` comes to here, or why there is none: for the tests that run the
/// host in-process and are not about the sandbox, which run in the one every user would get.
struct SandboxHere {
    std::optional<SandboxKind> kind;
    std::string problem;
};
[[nodiscard]] inline const SandboxHere& sandboxHere() {
    static const SandboxHere here = [] {
        const host::sandbox::SandboxSelection selection =
            host::sandbox::selectSandbox(host::sandbox::SandboxChoice::automatic);
        return SandboxHere{selection.kind, selection.problem};
    }();
    return here;
}

/// The name `--sandbox` takes for `kind`.
[[nodiscard]] inline std::string sandboxName(SandboxKind kind) {
    return std::string(host::sandbox::sandboxKindNames.nameOf(kind));
}

}  // namespace testing_support
