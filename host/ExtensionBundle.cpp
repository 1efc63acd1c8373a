/*
 * Finds the extension's launcher and derives from it the app group and container. A path given by
 * the caller is final: if it fails, the lookup returns an error and tries nowhere else. Without
 * one, fixed places near the host are tried in order. A missing app group or container is no
 * error; the bundle is returned without it.
 */
#include "host/ExtensionBundle.hpp"

#include <unistd.h>

#include <vector>

#include "contract/SnapshotLocation.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/FileManager.hpp"

namespace host {

namespace fs = std::filesystem;

namespace {

// The file type is checked too, because a folder can also pass the X_OK test.
bool isRunnable(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ExtensionBundleLookup locateExtension(const std::optional<fs::path>& given,
                                      const fs::path& hostFolder) {
    ExtensionBundleLookup lookup;
    fs::path launcher;
    std::error_code error;
    if (given) {
        launcher =
            fs::is_directory(*given, error) ? *given / ExtensionBundle::kLauncherName : *given;
        // Tested apart from isRunnable() so that a missing launcher and a non-executable one get
        // different messages.
        if (!fs::exists(launcher, error)) {
            lookup.error = "--extension: no extension launcher at " + launcher.string();
            return lookup;
        }
        if (!isRunnable(launcher)) {
            lookup.error = "--extension: " + launcher.string() + " is not an executable file";
            return lookup;
        }
    } else {
        // For a host in /opt/q/bin, the bundle is sought in /opt/q/bin first and then in /opt/q.
        const std::vector<fs::path> candidates{
            hostFolder / ExtensionBundle::kBundleName / ExtensionBundle::kLauncherName,
            hostFolder.parent_path() / ExtensionBundle::kBundleName /
                ExtensionBundle::kLauncherName};
        for (const fs::path& candidate : candidates) {
            if (isRunnable(candidate)) {
                launcher = candidate;
                break;
            }
        }
        if (launcher.empty()) {
            lookup.error = "no extension beside the host (looked for " +
                           candidates.front().string() + "); name one with --extension";
            return lookup;
        }
    }

    ExtensionBundle bundle;
    // A link to the launcher (as an installation puts on bin/) stands for the bundle it points
    // into: the Info dictionary and the app group are there, not beside the link.
    bundle.launcher = fs::canonical(launcher, error);
    // If links cannot be resolved, the path is only made absolute, and the app group is then read
    // beside it as it stands.
    if (error) bundle.launcher = fs::absolute(launcher, error);
    bundle.appGroup =
        contract::appGroupOf(foundation::Bundle::atPath(bundle.launcher.parent_path())).appGroup;
    if (bundle.appGroup) {
        if (const std::optional<std::string> container =
                foundation::FileManager::defaultManager().containerPath(*bundle.appGroup)) {
            bundle.container = fs::path(*container);
        }
    }
    lookup.bundle = std::move(bundle);
    return lookup;
}

}  // namespace host
