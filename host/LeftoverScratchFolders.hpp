#pragma once
// The scratch folders of hosts that were killed: a host removes its scratch folder as it ends,
// but not when it is killed outright (SIGKILL, a crash), and the next host removes what such a
// host left in the temporary folder, never the folder of a host that runs. A host holds its
// folder's lock for its whole life (host/PictureFolder.hpp), so one whose lock is free has no
// host any more.

#include <filesystem>
#include <string_view>

namespace host {

/// Removes from `parent` the folders named `prefix` and six letters or digits (as the host
/// makes its scratch folders) whose host is gone, with everything in them; how many.
std::size_t removeLeftoverScratchFolders(const std::filesystem::path& parent,
                                         std::string_view prefix);

}  // namespace host
