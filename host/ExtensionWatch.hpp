#pragma once
// Watches the files of the extension's code (its launcher and the libraries beside it) for
// being replaced, as a build relinks them or a package upgrade renames new ones into place, so
// that the host can ask the new code at once, as the platform's host reloads a widget whose app
// was updated. A build writes several files within a second or two, and a request in between
// would run new code against old: changes are gathered until none has come for the settling
// time, then reported once. Main-loop thread only.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "host/ContainerWatch.hpp"
#include "host/FileChange.hpp"
#include "host/GLibHandles.hpp"

namespace host {

/// The extension's code changed: which of its files, and how many changes that took.
struct ExtensionChange {
    /// The files' names in the bundle folder, in order.
    std::set<std::string> files;
    /// The last change seen, for people ("replaced", "written", "removed").
    FileChange::Kind lastChange = FileChange::Kind::replaced;
    int changes = 0;
};

class ExtensionWatch {
  public:
    using Handler = std::function<void(const ExtensionChange&)>;
    /// Quiet time after the last change before it is reported.
    static constexpr std::chrono::milliseconds kDefaultSettlingTime{500};

    /// Watches `launcher` and the shared libraries (`*.so`) in its folder.
    ExtensionWatch(const std::filesystem::path& launcher, Handler onChange,
                   std::chrono::milliseconds settlingTime = kDefaultSettlingTime);
    ~ExtensionWatch();
    ExtensionWatch(const ExtensionWatch&) = delete;
    ExtensionWatch& operator=(const ExtensionWatch&) = delete;

  private:
    Handler onChange_;
    std::chrono::milliseconds settlingTime_;
    ExtensionChange gathered_;
    MainLoopSource settled_;
    std::unique_ptr<ContainerWatch> watch_;

    void changed(const FileChange& change);
};

/// True for the files of an extension's code in its bundle folder: the launcher named
/// `launcherName`, and shared libraries ("libX.so", "libX.so.1"); not the temporary names a
/// writer renames into place.
[[nodiscard]] bool isExtensionCodeFile(std::string_view name, std::string_view launcherName);

}  // namespace host
