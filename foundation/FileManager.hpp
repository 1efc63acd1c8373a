#pragma once
// App-group containers: the folder that programs of one app group share. On Linux it is
// ${XDG_DATA_HOME:-$HOME/.local/share}/group-containers/<identifier>/, created with mode 0700
// when missing. Resolved afresh on each call; safe from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/URL.hpp"

namespace foundation {

class FileManager {
  public:
    [[nodiscard]] static const FileManager& defaultManager();

    /// The shared container of `groupIdentifier` as a folder URL, or nothing when the
    /// identifier is not one safe path component (empty, ".", "..", a "/" or NUL inside), no
    /// data folder can be found, or the folder cannot be created.
    [[nodiscard]] std::optional<URL> containerURL(
        std::string_view forSecurityApplicationGroupIdentifier) const;

    /// The path the shared container of `groupIdentifier` has, or would have once created,
    /// without creating anything: for a process that watches for the container to appear.
    /// Nothing in the cases where `containerURL` yields nothing before creating a folder.
    [[nodiscard]] std::optional<std::string> containerPath(std::string_view groupIdentifier) const;
};

}  // namespace foundation
