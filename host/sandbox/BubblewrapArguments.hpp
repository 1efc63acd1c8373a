#pragma once
// The command line that makes bubblewrap run a request in its sandbox: namespaces of its own for
// users, processes, the network, IPC, the host name and cgroups, which die with it and with the
// host; its own session; capabilities dropped and no further user namespaces; the environment
// replaced by the policy's; and a view made of the policy alone, everything else absent:
//
//   /usr and the system's other paths    read-only, links kept as links
//   /proc                                the sandbox's own (its processes only)
//   /dev                                 null, random and urandom; read-only
//   /dev/shm, /tmp                       private, memory-backed, each bounded
//   bundle, container                    read-only, at their own paths
//   picture folder                       read-write, at its own path
//   /                                    read-only
//
// A pure function of the policy and the descriptors it names.

#include <array>
#include <string>
#include <vector>

#include "host/sandbox/SandboxPolicy.hpp"

namespace host::sandbox {

/// The view's memory-backed folders of its own, whose contents count against the footprint cap.
inline constexpr const char* kSharedMemoryFolder = "/dev/shm";
inline constexpr const char* kTemporaryFolder = "/tmp";
inline constexpr std::array<const char*, 2> kScratchFolders{kSharedMemoryFolder, kTemporaryFolder};

/// bwrap's arguments, up to and including the "--" after which the command follows. The
/// compiled seccomp filter is read from `seccompFd`, and bwrap tells on `statusFd` the
/// sandbox's process and namespaces once it runs (a JSON line with "child-pid") and its exit
/// status once it has ended.
[[nodiscard]] std::vector<std::string> bubblewrapArguments(const SandboxPolicy& policy,
                                                           int seccompFd, int statusFd);

}  // namespace host::sandbox
