#include "host/ExtensionSandbox.hpp"

#include "foundation/FileManager.hpp"

extern char** environ;

namespace host {

namespace fs = std::filesystem;

sandbox::SandboxPolicy extensionSandboxPolicy(const ExtensionBundle& extension,
                                              const RunLimits& limits,
                                              const std::vector<std::string>& environment) {
    std::optional<fs::path> cacheHome = sandbox::cacheHomeOf(environment);
    std::error_code error;
    // Only a fontconfig cache that is there is worth naming.
    if (cacheHome && !fs::is_directory(*cacheHome / "fontconfig", error)) cacheHome.reset();
    // .../group-containers/<app group>: the data folder is two levels up.
    std::optional<fs::path> dataHome;
    if (extension.container) dataHome = extension.container->parent_path().parent_path();

    sandbox::SandboxPolicy policy;
    policy.system = sandbox::systemPaths(cacheHome);
    policy.bundle = extension.launcher.parent_path();
    policy.environment = sandbox::sandboxEnvironment(environment, dataHome, cacheHome);
    policy.scratchBytes = limits.footprintBytes;
    policy.tasks = limits.tasks;
    return policy;
}

sandbox::SandboxPolicy requestSandboxPolicy(const sandbox::SandboxPolicy& base,
                                            const ExtensionBundle& extension,
                                            const fs::path& pictures) {
    sandbox::SandboxPolicy policy = base;
    policy.pictures = pictures;
    // Made by the base services' own rule, which found the path in the first place.
    if (extension.container && extension.appGroup &&
        foundation::FileManager::defaultManager().containerURL(*extension.appGroup))
        policy.container = *extension.container;
    return policy;
}

std::vector<std::string> hostEnvironment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    return variables;
}

}  // namespace host
