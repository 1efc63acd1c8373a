// Feeds arbitrary bytes to the host's reader of the extension's timeline answer, in a picture
// folder of its own that holds a picture of the right size per family and scheme it asks for,
// named as the extension names them for its first four entries ("$FOLDER" in the input stands
// for the folder's path, so seeds from real answers name real files). Whatever
// the reader accepts must hold only what was asked for, with dates in the years 1 to 9999, the
// bytes of every picture and link frames within the widget, and must survive a round trip
// through the writer unchanged.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "contract/AnswerLimits.hpp"
#include "contract/AnswerReader.hpp"
#include "contract/AnswerWriter.hpp"
#include "contract/FamilySizes.hpp"
#include "foundation/FileDescriptor.hpp"

namespace {

namespace fs = std::filesystem;

/// A PNG file's first bytes declaring `width` x `height`: all the reader looks at.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((side >> shift) & 0xff));
    }
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

struct Setting {
    contract::PictureSettings asked;
    fs::path folder;
    foundation::FileDescriptor descriptor;

    Setting() {
        asked.families = {contract::WidgetFamily::systemSmall,
                          contract::WidgetFamily::accessoryCircular};
        asked.schemes = {contract::ColorScheme::light, contract::ColorScheme::dark};
        asked.scale = 1;
        folder =
            fs::temp_directory_path() / ("quellin-answer-fuzzer-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        folder = fs::canonical(folder);
        for (const contract::WidgetFamily family : asked.families) {
            const contract::PointSize size = contract::defaultDeviceSizes().widgetSize(family);
            for (const contract::ColorScheme scheme : asked.schemes) {
                for (int entry = 0; entry < 4; ++entry) {
                    std::ofstream(folder / ("entry" + std::to_string(entry) + "-" +
                                            contract::pictureName(family, scheme) + ".png"),
                                  std::ios::binary)
                        << pngDeclaring(static_cast<std::uint32_t>(size.width),
                                        static_cast<std::uint32_t>(size.height));
                }
            }
        }
        descriptor =
            foundation::FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    ~Setting() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
};

template <class Value>
bool holds(const std::vector<Value>& values, Value value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setting setting;
    std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = input.find("$FOLDER"); at != std::string::npos;
         at = input.find("$FOLDER", at)) {
        input.replace(at, 7, setting.folder.string());
        at += setting.folder.string().size();
    }
    const contract::TimelineAnswerReading reading = contract::readTimelineAnswer(
        input, setting.asked, setting.folder, setting.descriptor.get());
    if (!reading.answer) {
        if (reading.problem.empty()) abort();  // every refusal says why
        return 0;
    }
    const contract::TimelineAnswer& answer = *reading.answer;
    for (const contract::AnsweredEntry& entry : answer.entries) {
        if (!contract::isAnswerDate(entry.date.timeIntervalSinceReferenceDate)) abort();
        for (const contract::AnsweredPicture& picture : entry.pictures) {
            if (!holds(setting.asked.families, picture.family) ||
                !holds(setting.asked.schemes, picture.scheme))
                abort();
            if (picture.file.lexically_normal().parent_path() != setting.folder) abort();
            if (picture.bytes.empty()) abort();
            for (const contract::LinkRegion& link : picture.links) {
                const contract::Frame& frame = link.frame;
                if (frame.x < 0 || frame.y < 0 || frame.x + frame.width > picture.width + 1e-9 ||
                    frame.y + frame.height > picture.height + 1e-9)
                    abort();
            }
        }
    }
    const contract::TimelineAnswerReading again =
        contract::readTimelineAnswer(contract::timelineAnswerDocument(answer), setting.asked,
                                     setting.folder, setting.descriptor.get());
    if (!again.answer || !(*again.answer == answer)) abort();
    return 0;
}
