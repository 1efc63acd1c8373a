#pragma once
// The extension the host runs: its launcher, and where its snapshot file lives, found from the
// app group that the bundle's Info dictionary names (as the companion tool finds its own). The
// host reads nothing else of the extension: every answer about the widget comes from running it.

#include <filesystem>
#include <optional>
#include <string>

#include "contract/SnapshotLocation.hpp"

namespace host {

struct ExtensionBundle {
    static constexpr const char* kLauncherName = "quellin-widgets";
    static constexpr const char* kBundleName = "QuellinWidgets.appex";

    std::filesystem::path launcher;
    /// The app group the Info dictionary names, by the store's own rule; nothing when it names
    /// none the store would accept.
    std::optional<std::string> appGroup;
    /// The app group's container, whether or not it exists yet; nothing without an app group
    /// that names one, or without a data folder.
    std::optional<std::filesystem::path> container;

    [[nodiscard]] std::optional<std::filesystem::path> snapshotFile() const {
        if (!container) return std::nullopt;
        return *container / contract::kSnapshotFileName;
    }
};

/// The bundle, or why the extension cannot be started.
struct ExtensionBundleLookup {
    std::optional<ExtensionBundle> bundle;
    std::string error;
};

/// The extension given as a launcher or a bundle folder (`given`), else the bundle beside the
/// host's own executable folder `hostFolder` (or beside its parent, for a host in a bundle).
[[nodiscard]] ExtensionBundleLookup locateExtension(
    const std::optional<std::filesystem::path>& given, const std::filesystem::path& hostFolder);

}  // namespace host
