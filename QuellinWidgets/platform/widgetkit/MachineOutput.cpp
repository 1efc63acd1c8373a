#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"

#include <ostream>

#include "foundation/Data.hpp"

namespace widgetkit::detail {

void replaceFile(const std::filesystem::path& path, const std::string& bytes,
                 std::string_view option, foundation::Data::Durability durability) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const foundation::URL target = foundation::URL::fileURL(absolute.string());
    if (error || !foundation::Data(bytes).write(target, foundation::Data::WritingOptions::atomic,
                                                durability)) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             std::string(option) + ": cannot write '" + path.string() + "'"};
    }
}

void writeAnswer(const RequestAnswer& answer, const ServedRequest& request, std::ostream& out) {
    if (request.outputPath && !answer.outWasPictures) {
        replaceFile(*request.outputPath, answer.document, "--out");
    } else {
        out << answer.document << std::flush;
    }
}

}  // namespace widgetkit::detail
