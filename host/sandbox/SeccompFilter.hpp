#pragma once
// The system-call filter of a sandboxed request (libseccomp): what a widget never needs is
// refused with EPERM, so that a library that merely probes for it goes on: sockets of every
// family, tracing and reading other processes, mounts and new namespaces, the kernel's
// keyrings, System V IPC and POSIX message queues, shared memory that is no file in the
// sandbox's bounded folders (memfds, shared anonymous mappings), loading kernel code, setting
// the clock, leaving the session or process group, cancelling the parent-death signal, hiding
// from the host's footprint readings, and pushing input into a terminal. clone3, whose flags a
// filter cannot read, says it does not exist, so threads are made through clone.
//
// Under bubblewrap its PID namespace holds every process the extension starts. Landlock has no
// such namespace, so its filter also keeps the extension to the one process it is: no fork,
// no program run, and no signal but to itself.

#include <sys/types.h>

#include <optional>
#include <string>

#include "host/sandbox/SandboxKind.hpp"

namespace host::sandbox {

/// A compiled filter, or why there is none.
struct SeccompProgram {
    /// The filter as the kernel takes it (struct sock_filter instructions), for bubblewrap to
    /// load just before it starts the command.
    std::string instructions;
    std::string problem;
};

/// The filter of a bubblewrap sandbox.
[[nodiscard]] SeccompProgram bubblewrapSeccompProgram();

/// Loads the filter of a Landlock sandbox onto the calling process, whose id is `self`, and
/// every thread it starts later; it sets no_new_privs on the way. Call it while the process has
/// one thread. Why it could not, or nothing once the filter holds.
[[nodiscard]] std::optional<std::string> loadSingleProcessFilter(pid_t self);

}  // namespace host::sandbox
