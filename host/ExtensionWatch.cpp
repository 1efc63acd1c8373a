#include "host/ExtensionWatch.hpp"

#include <utility>

namespace host {

bool isExtensionCodeFile(std::string_view name, std::string_view launcherName) {
    if (name == launcherName) return true;
    // Hidden names are the temporary files a writer renames into place afterwards.
    if (name.empty() || name.front() == '.') return false;
    if (name.ends_with(".so")) return true;
    // A versioned library ("libX.so.1.2"), but not a package manager's "libX.so.dpkg-new".
    const std::size_t versioned = name.find(".so.");
    if (versioned == std::string_view::npos) return false;
    const std::string_view version = name.substr(versioned + 4);
    return !version.empty() && version.find_first_not_of("0123456789.") == std::string_view::npos;
}

ExtensionWatch::ExtensionWatch(const std::filesystem::path& launcher, Handler onChange,
                               std::chrono::milliseconds settlingTime)
    : onChange_(std::move(onChange)), settlingTime_(settlingTime) {
    // Each change is reported at once by the folder watch; the settling below does the
    // gathering, so the watch folds nothing.
    watch_ = std::make_unique<ContainerWatch>(
        launcher.parent_path(),
        [launcherName = launcher.filename().string()](std::string_view name) {
            return isExtensionCodeFile(name, launcherName);
        },
        std::chrono::milliseconds(0), [this](const FileChange& change) { changed(change); });
}

ExtensionWatch::~ExtensionWatch() = default;

void ExtensionWatch::changed(const FileChange& change) {
    gathered_.files.insert(change.file);
    gathered_.lastChange = change.kind;
    gathered_.changes += change.folded;
    settled_ = addTimer(settlingTime_, [this] {
        const ExtensionChange settled = std::exchange(gathered_, ExtensionChange{});
        onChange_(settled);
        return false;
    });
}

}  // namespace host
