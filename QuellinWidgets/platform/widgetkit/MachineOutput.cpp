/*
 * Delivers a command's document to a file or a stream and checks the folders that output goes
 * into. writeAnswer chooses the destination; its file branch uses replaceFile, which checks the
 * parent folder before it writes. Refusals are thrown as RequestFailure with the option's name in
 * front, so the message points at the argument to correct.
 */
#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"

#include <ostream>

#include "foundation/Data.hpp"

namespace widgetkit::detail {

// Made absolute first because a bare name has an empty parent: "a.json" in /work gives /work. If
// that fails, the path is used as given.
std::filesystem::path folderOf(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal().parent_path();
}

void requireOutputFolder(const std::filesystem::path& folder, std::string_view option,
                         std::string_view why) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status)) return;
    std::string problem = std::filesystem::exists(status)
                              ? "'" + folder.string() + "' is not a folder"
                              : "the folder '" + folder.string() + "' does not exist";
    if (!why.empty()) problem += " (" + std::string(why) + ")";
    throw RequestFailure{contract::ExitStatus::badArgument, std::string(option) + ": " + problem};
}

void prepareOutputFolder(const std::filesystem::path& folder, std::string_view option) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return;
    // What exists here is not a folder, so this call throws with that message. The next one checks
    // the parent, since only one level is ever created.
    if (std::filesystem::exists(folder, error)) requireOutputFolder(folder, option);
    requireOutputFolder(folderOf(folder), option);
    // create_directory also returns false when the folder is already there, for instance because
    // another process has just made it. The second test accepts that case.
    if (!std::filesystem::create_directory(folder, error) &&
        !std::filesystem::is_directory(folder)) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             std::string(option) + ": cannot make the folder '" + folder.string() +
                                 "': " + error.message()};
    }
}

void replaceFile(const std::filesystem::path& path, const std::string& bytes,
                 std::string_view option, foundation::Data::Durability durability) {
    requireOutputFolder(folderOf(path), option);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const foundation::URL target = foundation::URL::fileURL(absolute.string());
    // The error from absolute() is tested first, so nothing is written to a path that could not be
    // resolved.
    if (error || !foundation::Data(bytes).write(target, foundation::Data::WritingOptions::atomic,
                                                durability)) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             std::string(option) + ": cannot write '" + path.string() + "'"};
    }
}

// When --out already named the place for pictures, the document goes to the stream instead of
// overwriting that place.
void writeAnswer(const RequestAnswer& answer, const ServedRequest& request, std::ostream& out) {
    if (request.outputPath && !answer.outWasPictures) {
        replaceFile(*request.outputPath, answer.document, "--out");
    } else {
        out << answer.document << std::flush;
    }
}

}  // namespace widgetkit::detail
