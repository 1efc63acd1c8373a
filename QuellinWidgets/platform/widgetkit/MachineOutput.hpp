#pragma once
// Where the host's machine output goes: the file `--out` names, replaced atomically, or
// standard output, written in one piece once the command has succeeded. This is the one place
// that writes either, so a failed request never leaves half a document behind.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"
#include "foundation/Data.hpp"

namespace widgetkit::detail {

/// Writes the answer to `--out` when the request names one for it, else to `out`.
void writeAnswer(const RequestAnswer& answer, const ServedRequest& request, std::ostream& out);

/// Fails the request as a bad `option` unless `folder` is an existing folder, naming it: an
/// output goes where it was pointed, and a mistyped folder is told, never made.
void requireOutputFolder(const std::filesystem::path& folder, std::string_view option,
                         std::string_view why = {});

/// Makes `folder` when it is missing and the folder above it exists, as a new folder for the
/// output: fails the request as a bad `option` when that one is missing too (naming it), or
/// when `folder` is a file.
void prepareOutputFolder(const std::filesystem::path& folder, std::string_view option);

/// The folder a file at `path` goes into.
[[nodiscard]] std::filesystem::path folderOf(const std::filesystem::path& path);

/// Replaces `path` with `bytes` atomically; a failure fails the request as a bad `option`.
/// Pictures, made again whenever they are asked for, need not wait for the disk (`cached`).
void replaceFile(const std::filesystem::path& path, const std::string& bytes,
                 std::string_view option,
                 foundation::Data::Durability durability = foundation::Data::Durability::flushed);

}  // namespace widgetkit::detail
