#pragma once
// What the launcher does before it loads any of the extension's code: when the host handed it a
// policy (see PolicyHandOver), it enters that sandbox and tells the host so, or tells the host
// why it could not, and then must not load the extension. Under Landlock the launcher applies
// the whole sandbox: no new privileges, every capability dropped (a root user's too), the
// Landlock rules, and the seccomp filter that keeps the extension one process. Under
// bubblewrap, which stands outside the launcher, it sets the task limit, which the kernel
// counts in the sandbox's own user namespace (for a user other than root). Call it once, from
// main, while the process has one thread.

#include <string>

namespace host::sandbox {

struct LauncherSandbox {
    /// True when the host handed a policy over, whether or not it could be applied.
    bool requested = false;
    /// Why the policy could not be applied; empty once it holds.
    std::string problem;
};

[[nodiscard]] LauncherSandbox enterHandedOverSandbox();

}  // namespace host::sandbox
