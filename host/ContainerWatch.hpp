#pragma once
// Watches a folder (the app group's container, the extension's bundle) for its files being
// replaced, written or removed, with a file monitor (inotify), never by polling: the snapshot
// file, or the files a name filter picks. A rename into place is one change. A change is
// reported at once; further changes within the coalescing window are folded into one more
// report at the window's end. A folder that does not exist yet is watched for from its nearest
// existing parent folder until it appears. Main-loop thread only.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/FileChange.hpp"

namespace host {

class ContainerWatch {
  public:
    using Handler = std::function<void(const FileChange&)>;

    /// Which files of the folder are watched, by name.
    using FileNameFilter = std::function<bool(std::string_view name)>;

    ContainerWatch(std::filesystem::path container, std::string fileName,
                   std::chrono::milliseconds window, Handler onChange);
    ContainerWatch(std::filesystem::path folder, FileNameFilter watchesFile,
                   std::chrono::milliseconds window, Handler onChange);
    ~ContainerWatch();
    ContainerWatch(const ContainerWatch&) = delete;
    ContainerWatch& operator=(const ContainerWatch&) = delete;

    /// The folder watched now: the container, or while it is missing its nearest existing parent.
    [[nodiscard]] const std::filesystem::path& watchedFolder() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace host
