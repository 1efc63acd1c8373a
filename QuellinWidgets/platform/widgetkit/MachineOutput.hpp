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

/// Replaces `path` with `bytes` atomically; a failure fails the request as a bad `option`.
/// Pictures, made again whenever they are asked for, need not wait for the disk (`cached`).
void replaceFile(const std::filesystem::path& path, const std::string& bytes,
                 std::string_view option,
                 foundation::Data::Durability durability = foundation::Data::Durability::flushed);

}  // namespace widgetkit::detail
