#include "host/HeadlessSurface.hpp"

#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

HeadlessSurface::HeadlessSurface(fs::path folder, ErrorHandler onError)
    : folder_(std::move(folder)), onError_(std::move(onError)) {}

fs::path HeadlessSurface::pictureFile(const std::string& family, const std::string& scheme) const {
    return folder_ / (family + "-" + scheme + ".png");
}

std::optional<std::string> HeadlessSurface::prepare(const PictureSettings& settings) const {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error || !fs::is_directory(folder_, error)) return "cannot make the folder " + folder_.string();
    if (::access(folder_.c_str(), W_OK) != 0) return "cannot write into " + folder_.string();
    for (const std::string& family : settings.families) {
        for (const std::string& scheme : settings.schemes) fs::remove(pictureFile(family, scheme), error);
    }
    return std::nullopt;
}

void HeadlessSurface::picturesChanged(const HostState& state) {
    const AnsweredEntry* entry = state.shownEntry();
    if (entry == nullptr) return;
    for (const AnsweredPicture& picture : entry->pictures) {
        const fs::path target = pictureFile(picture.family, picture.scheme);
        // Copied beside the target and renamed over it: a reader sees the old file or the new
        // one, never part of one. Copied, not linked: the request's folder may lie on another
        // file system.
        std::string besideName = ".";
        besideName.append(target.filename().string()).append(".").append(std::to_string(::getpid())).append(".tmp");
        const fs::path beside = folder_ / besideName;
        std::error_code error;
        fs::copy_file(picture.file, beside, fs::copy_options::overwrite_existing, error);
        if (!error) fs::rename(beside, target, error);
        if (error) {
            const std::string why = error.message();
            fs::remove(beside, error);
            onError_(target, why);
        }
    }
}

}  // namespace host
