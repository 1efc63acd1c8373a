#include "host/PictureFolder.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

namespace host {

namespace fs = std::filesystem;

std::optional<PictureFolder> PictureFolder::adopt(const fs::path& made) {
    std::error_code error;
    fs::path resolved = fs::canonical(made, error);
    if (error) {
        fs::remove_all(made, error);
        return std::nullopt;
    }
    return PictureFolder(std::move(resolved));
}

std::optional<PictureFolder> PictureFolder::create(const fs::path& path) {
    if (::mkdir(path.c_str(), 0700) != 0) return std::nullopt;
    return adopt(path);
}

std::optional<PictureFolder> PictureFolder::createUnique(const fs::path& parent,
                                                         const std::string& prefix) {
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;  // mode 0700
    return adopt(pattern);
}

PictureFolder::~PictureFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

PictureFolder::PictureFolder(PictureFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

PictureFolder& PictureFolder::operator=(PictureFolder&& other) noexcept {
    if (this != &other) {
        PictureFolder old(std::move(*this));
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

}  // namespace host
