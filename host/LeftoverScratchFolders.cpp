#include "host/LeftoverScratchFolders.hpp"

#include <fcntl.h>

#include <optional>
#include <string>

#include "foundation/AbandonedFiles.hpp"
#include "foundation/FileDescriptor.hpp"
#include "host/PictureFolder.hpp"

namespace host {

std::size_t removeLeftoverScratchFolders(const std::filesystem::path& parent,
                                         std::string_view prefix) {
    const foundation::FileDescriptor folder(
        ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return 0;
    std::size_t removed = 0;
    for (const std::string& name : foundation::namesMadeFrom(folder.get(), prefix)) {
        std::optional<foundation::FileDescriptor> claimed =
            foundation::claimAbandoned(folder.get(), name, foundation::AbandonedKind::folder);
        if (!claimed) continue;
        // Removed as it goes out of scope, through its descriptor: whatever the extension left
        // inside, links included, nothing outside it is touched.
        if (PictureFolder::takeOver(parent / name, std::move(*claimed))) ++removed;
    }
    return removed;
}

}  // namespace host
