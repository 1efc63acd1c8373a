#pragma once
// What the host learns of the extension itself: its code was replaced by a build or an upgrade.

#include <filesystem>
#include <set>
#include <string>

#include "host/FileChange.hpp"
#include "host/events/EventGroup.hpp"

namespace host::events {

/// The launcher or a library of the extension was replaced; the host asks the new code at once.
struct ExtensionChanged {
    static constexpr std::string_view name = "extensionChanged";
    /// The extension's bundle folder.
    std::filesystem::path folder;
    /// The names of the files that changed in it.
    std::set<std::string> files;
    FileChange::Kind change = FileChange::Kind::replaced;
    int changes = 1;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

using ExtensionEvents = EventGroup<ExtensionChanged>;

}  // namespace host::events
