#pragma once
// Reads the extension's answer to a timeline request with pictures, trusting none of it: the
// host's one reader of the answer document. An answer is refused, with one line that says why,
// when it is over the size cap or nests deeper than the format does (found before any tree is
// built), is not the expected JSON, has more entries than a timeline has (found before any
// picture is opened), a date outside the years 1 to 9999, a picture of a family or scheme not
// asked for or missing one asked for, a picture that is not a PNG file (not a link, not over the
// size limit) directly inside the picture folder of the asked size at the asked scale, or more
// links than a widget holds. Each picture file is read once, here, and its bytes go with the
// answer; link frames are cut to the widget.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "contract/Answer.hpp"
#include "contract/PictureSettings.hpp"

namespace contract {

/// The answer, or what is wrong with it (one line for people).
struct TimelineAnswerReading {
    std::optional<TimelineAnswer> answer;
    std::string problem;
};

/// Reads the standard output of a timeline request that asked for `asked` pictures in
/// `pictureFolder`, the folder open as `folderDescriptor` (borrowed): the pictures are opened
/// through it, the path only names them. Reads the picture files; pure otherwise.
[[nodiscard]] TimelineAnswerReading readTimelineAnswer(std::string_view standardOutput,
                                                       const PictureSettings& asked,
                                                       const std::filesystem::path& pictureFolder,
                                                       int folderDescriptor);

/// How deep `document` nests (an empty object or list counts one); found without recursion
/// and stopping one past `limit`. Nothing when it is not JSON.
[[nodiscard]] std::optional<std::size_t> nestingDepth(std::string_view document, std::size_t limit);

}  // namespace contract
