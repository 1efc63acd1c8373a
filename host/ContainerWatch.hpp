#pragma once
// Watches the app group's container for the snapshot file being replaced, written or removed,
// with a file monitor (inotify), never by polling. A rename into place is one change. A change
// is reported at once; further changes within the coalescing window are folded into one more
// report at the window's end. A container that does not exist yet is watched for from its
// nearest existing parent folder until it appears. Main-loop thread only.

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

    ContainerWatch(std::filesystem::path container, std::string fileName,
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
