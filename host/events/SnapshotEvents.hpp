#pragma once
// What the host learns of the snapshot and shows of it: the file changed, the extension could
// not read it, and an entry is on show.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contract/Answer.hpp"
#include "foundation/Date.hpp"
#include "foundation/ReadingProblem.hpp"
#include "host/FileChange.hpp"
#include "host/events/EventGroup.hpp"

namespace host::events {

struct FileChanged {
    static constexpr std::string_view name = "fileChanged";
    std::filesystem::path file;
    FileChange::Kind change = FileChange::Kind::replaced;
    int folded = 1;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

/// Why the widget shows the empty snapshot although a file exists (or there is no app group).
struct SnapshotProblem {
    static constexpr std::string_view name = "snapshotProblem";
    int request = 0;
    foundation::ReadingProblem problem;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

/// Told once the entry's pictures are in place.
struct EntryShown {
    static constexpr std::string_view name = "entryShown";
    int request = 0;
    std::size_t entry = 0;
    foundation::Date date;
    std::optional<foundation::Date> until;
    /// The snapshot as the extension read it for this entry, in the snapshot file's format.
    EventFields snapshot;
    /// "family-scheme" and the picture's file, in the answer's order.
    std::vector<std::pair<std::string, std::filesystem::path>> pictures;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

using SnapshotEvents = EventGroup<FileChanged, SnapshotProblem, EntryShown>;

}  // namespace host::events
