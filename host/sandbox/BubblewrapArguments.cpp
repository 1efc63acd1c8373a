#include "host/sandbox/BubblewrapArguments.hpp"

namespace host::sandbox {

namespace {

void add(std::vector<std::string>& arguments, std::initializer_list<std::string> more) {
    arguments.insert(arguments.end(), more);
}

}  // namespace

std::vector<std::string> bubblewrapArguments(const SandboxPolicy& policy, int seccompFd,
                                             int statusFd) {
    std::vector<std::string> arguments{
        "--unshare-user", "--unshare-pid", "--unshare-net", "--unshare-ipc", "--unshare-uts",
        "--unshare-cgroup-try", "--disable-userns",
        // The sandbox's first process dies with bwrap, and bwrap with the host (the host's
        // child setup asks for that), so the PID namespace and all in it end with either.
        "--die-with-parent",
        // No terminal to push input into.
        "--new-session", "--cap-drop", "ALL", "--clearenv"};
    for (const auto& [name, value] : policy.environment) add(arguments, {"--setenv", name, value});

    for (const SystemPath& path : policy.system) {
        if (path.linkTarget) {
            add(arguments, {"--symlink", path.linkTarget->string(), path.path.string()});
        } else {
            add(arguments, {"--ro-bind", path.path.string(), path.path.string()});
        }
    }
    add(arguments, {"--proc", "/proc"});
    // /dev is a folder of its own, so that it holds only these few nodes and nothing can be
    // written into it once it is read-only.
    add(arguments, {"--tmpfs", "/dev"});
    add(arguments, {"--dev-bind", kNullDevice, kNullDevice});
    for (const char* device : kReadableDevices) add(arguments, {"--dev-bind", device, device});
    add(arguments, {"--symlink", "/proc/self/fd", "/dev/fd"});
    add(arguments, {"--symlink", "/proc/self/fd/0", "/dev/stdin"});
    add(arguments, {"--symlink", "/proc/self/fd/1", "/dev/stdout"});
    add(arguments, {"--symlink", "/proc/self/fd/2", "/dev/stderr"});
    const std::string scratchBytes = std::to_string(policy.scratchBytes);
    add(arguments, {"--size", scratchBytes, "--tmpfs", kSharedMemoryFolder});
    add(arguments, {"--remount-ro", "/dev"});
    // Before the bundle, container and pictures, which may lie below /tmp on the host: their
    // mount points are then made inside the sandbox's own /tmp.
    add(arguments, {"--size", scratchBytes, "--tmpfs", kTemporaryFolder});

    if (!policy.bundle.empty())
        add(arguments, {"--ro-bind", policy.bundle.string(), policy.bundle.string()});
    if (policy.container)
        add(arguments, {"--ro-bind", policy.container->string(), policy.container->string()});
    if (!policy.pictures.empty())
        add(arguments, {"--bind", policy.pictures.string(), policy.pictures.string()});
    // bwrap builds the view on a folder in memory of its own; once it is built nothing may be
    // added to it.
    add(arguments, {"--remount-ro", "/", "--chdir", "/"});
    add(arguments, {"--seccomp", std::to_string(seccompFd), "--json-status-fd",
                    std::to_string(statusFd), "--"});
    return arguments;
}

}  // namespace host::sandbox
