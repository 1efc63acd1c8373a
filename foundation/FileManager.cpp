#include "foundation/FileManager.hpp"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/DiagnosticReporter.hpp"
#include "foundation/PathComponent.hpp"

namespace foundation {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

/// Appends ${XDG_DATA_HOME:-$HOME/.local/share} without trailing slashes to `out`; false when
/// neither gives an absolute path (the XDG rules ignore a relative XDG_DATA_HOME).
bool appendDataHome(std::string& out) {
    // getenv only reads the environment; nothing in the library writes it.
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        out.append(xdgDataHome);
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return false;
        out.append(home);
        while (!out.empty() && out.back() == '/') out.pop_back();
        out.append("/.local/share");
    }
    while (!out.empty() && out.back() == '/') out.pop_back();
    return true;
}

/// Creates every missing folder on the way to `folder` (excluded), each with mode 0700.
bool createParents(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return false;
    }
    return true;
}

/// Tells an open diagnostic recorder why `identifier` has no container.
void reportNoContainer(std::string_view identifier, const std::string& why) {
    if (!DiagnosticReporter::isRecording()) return;
    DiagnosticReporter::report(
        {ReadingProblem::Reason::noContainer,
         "no shared container for the app group \"" + std::string(identifier) + "\": " + why});
}

/// The container's path for `identifier`, without touching the disk; nothing, with the reason
/// in `whyNot`, when the identifier is not one safe path component or no data folder is known.
std::optional<std::string> containerPathFor(std::string_view identifier, const char*& whyNot) {
    if (!isSafePathComponent(identifier)) {
        whyNot = "the identifier is not one path component";
        return std::nullopt;
    }
    std::string container;
    container.reserve(128);
    if (!appendDataHome(container)) {
        whyNot = "neither XDG_DATA_HOME nor HOME is an absolute path";
        return std::nullopt;
    }
    container.append("/group-containers/").append(identifier);
    return container;
}

}  // namespace

const FileManager& FileManager::defaultManager() {
    static const FileManager manager;
    return manager;
}

std::optional<std::string> FileManager::containerPath(std::string_view groupIdentifier) const {
    try {
        const char* whyNot = nullptr;
        return containerPathFor(groupIdentifier, whyNot);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<URL> FileManager::containerURL(
    std::string_view forSecurityApplicationGroupIdentifier) const {
    const std::string_view identifier = forSecurityApplicationGroupIdentifier;
    DiagnosticReporter::noteContainerLookup();
    try {
        const char* whyNot = nullptr;
        const std::optional<std::string> path = containerPathFor(identifier, whyNot);
        if (!path) {
            reportNoContainer(identifier, whyNot);
            return std::nullopt;
        }
        const std::string& container = *path;

        // The common case is one system call: the folder exists (EEXIST) or is created. A
        // non-folder already in its place is not checked for here; reads and writes inside
        // it then fail, which is the same answer to the caller.
        bool created = ::mkdir(container.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST;
        if (!created && errno == ENOENT) {
            created = createParents(container) &&
                      (::mkdir(container.c_str(), kPrivateFolderMode) == 0 || errno == EEXIST);
        }
        if (!created) {
            reportNoContainer(identifier,
                              "cannot create " + container + ": " + std::strerror(errno));
            return std::nullopt;
        }
        return URL::fileURL(container, /*isDirectory=*/true);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace foundation
