#include "host/HeadlessSurface.hpp"

#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

#include "foundation/AbandonedFiles.hpp"
#include "foundation/Data.hpp"
#include "foundation/URL.hpp"

namespace host {

namespace fs = std::filesystem;

HeadlessSurface::HeadlessSurface(fs::path folder, ErrorHandler onError)
    : folder_(std::move(folder)), onError_(std::move(onError)) {}

fs::path HeadlessSurface::pictureFile(contract::WidgetFamily family,
                                      contract::ColorScheme scheme) const {
    return folder_ / (contract::pictureName(family, scheme) + ".png");
}

std::optional<std::string> HeadlessSurface::prepare(
    const contract::PictureSettings& settings) const {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error || !fs::is_directory(folder_, error))
        return "cannot make the folder " + folder_.string();
    if (::access(folder_.c_str(), W_OK) != 0) return "cannot write into " + folder_.string();
    for (const contract::WidgetFamily family : settings.families) {
        for (const contract::ColorScheme scheme : settings.schemes)
            fs::remove(pictureFile(family, scheme), error);
    }
    // A host killed while it replaced a picture left its temporary file; of any family and
    // scheme, since the last run may have shown others.
    std::vector<std::string> names;
    for (const auto& family : contract::widgetFamilyNames) {
        for (const auto& scheme : contract::colorSchemeNames)
            names.push_back(contract::pictureName(family.value, scheme.value) + ".png");
    }
    foundation::removeAbandonedTemporaryFiles(folder_, names);
    return std::nullopt;
}

void HeadlessSurface::picturesChanged(const HostState& state) {
    if (state.shownEntry() == nullptr) return;
    // The file names come from what the timeline on show asked for, never from the answer:
    // the asked names are the host's own, and the reader refused any other.
    const contract::PictureSettings& asked = state.timeline->settings;
    for (const contract::WidgetFamily family : asked.families) {
        for (const contract::ColorScheme scheme : asked.schemes) {
            const contract::AnsweredPicture* picture = state.pictureOnShow(family, scheme);
            if (picture == nullptr) continue;
            const fs::path target = pictureFile(family, scheme);
            // The bytes the reader checked, never the file again: whatever was done to the
            // file since, a link or another picture in its place, never reaches --out. The
            // atomic write makes its temporary file beside the target exclusively (never
            // through a link) and renames it over the target, so a reader sees the old file
            // or the new one, never part of one. It does not wait for the disk: a host that starts
            // removes the pictures of --out before it draws them again, so none needs to outlive
            // a crash, and flushing each picture and the folder took more than half of the host's
            // own share of a reload (five pictures, 2.5 of 5 ms).
            if (picture->bytes.empty()) {
                onError_(target, "no checked picture for " + picture->file.string());
            } else if (!foundation::Data(std::string(picture->bytes.bytes()))
                            .write(foundation::URL::fileURL(fs::absolute(target).string()),
                                   foundation::Data::WritingOptions::atomic,
                                   foundation::Data::Durability::cached)) {
                onError_(target, "cannot replace the file");
            }
        }
    }
}

}  // namespace host
