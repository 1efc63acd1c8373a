#pragma once
// Files and folders a run makes for a while (an atomic write's temporary file, the live host's
// scratch folder) are locked by their maker for as long as it holds them: an exclusive flock on
// the maker's own descriptor, which the kernel lets go when the maker closes it or dies, however
// it dies. So whoever comes upon one later can tell one a live maker holds (its lock is taken)
// from one left by a maker that is gone (its lock is free), without a guess by age or by pid.
// Where the file system has no such locks nothing is ever taken for left behind. Works on the
// descriptors and folders given; safe on any thread.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FileDescriptor.hpp"

namespace foundation {

/// Takes the lock on `descriptor`, just made at `path`, without waiting. True when the caller
/// holds it and `path` still names that very file or folder; false when another run took the
/// lock first, finding it between its making and this call, and removes it: the caller makes
/// another. True as well, without a lock, where the file system has none.
[[nodiscard]] bool lockAsOwner(int descriptor, const std::filesystem::path& path);

/// What an entry must be to be taken over.
enum class AbandonedKind { file, folder };

/// `name` in the folder open as `folder`, opened without following a link and locked, when it
/// is a regular file (or a folder) of this user whose maker no longer holds it: the descriptor,
/// keeping the lock, so nothing can take it up again while the caller removes it. Nothing for a
/// live maker's, another user's, another kind of entry, or one gone meanwhile.
[[nodiscard]] std::optional<FileDescriptor> claimAbandoned(int folder, const std::string& name,
                                                           AbandonedKind kind);

/// The temporary file an atomic write of `name` makes beside it, as a mkstemp template:
/// ".<name>.XXXXXX".
[[nodiscard]] std::string temporaryFileTemplate(std::string_view name);

/// Removes from `folder` the temporary files that atomic writes of any of `names` left behind
/// when their writers were killed; how many it removed.
std::size_t removeAbandonedTemporaryFiles(const std::filesystem::path& folder,
                                          std::span<const std::string> names);

/// The names in the folder open as `folder` made from `prefix` by mkstemp or mkdtemp: the
/// prefix followed by six letters or digits.
[[nodiscard]] std::vector<std::string> namesMadeFrom(int folder, std::string_view prefix);

}  // namespace foundation
