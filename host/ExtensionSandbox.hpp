#pragma once
// The sandbox policy of the extension's requests (see host/sandbox/SandboxPolicy.hpp): made
// once from the extension's bundle, its app group's container, the host's limits and the
// host's environment, then completed per request with its picture folder. The host provides the
// app group's container, as the platform does for every app group, so that the view can hold
// it: the extension cannot make it from inside its read-only view.

#include <filesystem>
#include <string>
#include <vector>

#include "host/ExtensionBundle.hpp"
#include "host/RunLimits.hpp"
#include "host/sandbox/SandboxPolicy.hpp"

namespace host {

/// Everything of a request's policy but its picture folder and container: the system's paths,
/// the bundle, the environment (the locale's and the time zone's variables of
/// `hostEnvironment`, and XDG_DATA_HOME naming the container's data folder), the size of the
/// sandbox's own folders (the footprint cap) and the task limit.
[[nodiscard]] sandbox::SandboxPolicy extensionSandboxPolicy(
    const ExtensionBundle& extension, const RunLimits& limits,
    const std::vector<std::string>& hostEnvironment);

/// The policy of one request: `base` with the container, made first when it is missing
/// (mode 0700) and left out when it cannot be, and `pictures`.
[[nodiscard]] sandbox::SandboxPolicy requestSandboxPolicy(const sandbox::SandboxPolicy& base,
                                                          const ExtensionBundle& extension,
                                                          const std::filesystem::path& pictures);

/// The host's own environment, "NAME=value" each.
[[nodiscard]] std::vector<std::string> hostEnvironment();

}  // namespace host
