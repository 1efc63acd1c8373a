#include "host/PictureFolder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/AbandonedFiles.hpp"
#include "foundation/UniqueHandle.hpp"

namespace host {

namespace fs = std::filesystem;

namespace {

using DirectoryStream = foundation::UniqueHandle<DIR, closedir>;

/// Removing stops after this many steps: a process the extension left behind could otherwise
/// keep the host busy by adding files as fast as they go. What is left then is in the
/// extension's own folder, which the next removal of the scratch folder tries again.
constexpr int kRemovalSteps = 200'000;

/// The names in the folder open as `folder`, at most `limit` of them; the descriptor is not
/// taken over.
std::vector<std::string> namesIn(int folder, int limit) {
    std::vector<std::string> names;
    DirectoryStream stream(::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0)));
    if (!stream) return names;
    // A duplicate shares the position in the folder with the original: start from its top.
    ::rewinddir(stream.get());
    while (static_cast<int>(names.size()) < limit) {
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

/// Removes `name` inside `folder` when it is a file, a link or an empty folder; false when it
/// is a folder that holds something.
bool removeIfEmpty(int folder, const std::string& name) {
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno != EISDIR) return true;
    return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 || errno != ENOTEMPTY;
}

/// Removes everything inside the folder open as `folder` without following a link, a path
/// never: a folder inside is emptied of its files, and the folders it holds are moved up beside
/// it, so a tree of any depth costs two descriptors and no recursion.
void removeContents(int folder) {
    int steps = kRemovalSteps;
    unsigned moved = 0;
    bool again = true;
    while (again && steps > 0) {
        again = false;
        for (const std::string& name : namesIn(folder, steps)) {
            if (--steps <= 0) return;
            if (removeIfEmpty(folder, name)) continue;
            const foundation::FileDescriptor inner(
                ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner) continue;
            for (const std::string& innerName : namesIn(inner.get(), steps)) {
                if (--steps <= 0) return;
                if (removeIfEmpty(inner.get(), innerName)) continue;
                // Up into the folder being emptied, under a name nothing there has yet.
                while (steps-- > 0) {
                    const std::string up = ".removed-" + std::to_string(moved++);
                    if (::renameat2(inner.get(), innerName.c_str(), folder, up.c_str(),
                                    RENAME_NOREPLACE) == 0 ||
                        errno != EEXIST) {
                        break;
                    }
                }
            }
            again = true;
        }
    }
}

}  // namespace

std::optional<PictureFolder> PictureFolder::adopt(const fs::path& made) {
    std::error_code error;
    fs::path resolved = fs::canonical(made, error);
    foundation::FileDescriptor descriptor(
        error ? -1 : ::open(resolved.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0) {
        fs::remove(made, error);
        return std::nullopt;
    }
    // Another host that starts at this moment may have found the folder before its lock and
    // taken it for left behind; it removes it, and the caller makes another.
    if (!foundation::lockAsOwner(descriptor.get(), resolved)) return std::nullopt;
    return PictureFolder(std::move(resolved), std::move(descriptor), status.st_dev, status.st_ino);
}

std::optional<PictureFolder> PictureFolder::takeOver(const fs::path& path,
                                                     foundation::FileDescriptor descriptor) {
    struct stat status {};
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0) return std::nullopt;
    return PictureFolder(path, std::move(descriptor), status.st_dev, status.st_ino);
}

std::optional<PictureFolder> PictureFolder::create(const fs::path& path) {
    // mkdir fails if the path already exists, so a folder made by someone else is never adopted
    // and later deleted.
    if (::mkdir(path.c_str(), 0700) != 0) return std::nullopt;
    return adopt(path);
}

std::optional<PictureFolder> PictureFolder::createUnique(const fs::path& parent,
                                                         const std::string& prefix) {
    // A few tries: only a host that starts at the same instant can take one from under it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = (parent / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;  // mode 0700
        if (std::optional<PictureFolder> made = adopt(pattern)) return made;
    }
    return std::nullopt;
}

bool PictureFolder::isInPlace() const {
    struct stat status {};
    return descriptor_ && ::lstat(path_.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_dev == device_ && status.st_ino == inode_;
}

void PictureFolder::remove() {
    if (!descriptor_) return;
    removeContents(descriptor_.get());
    // Only the folder made, and only while it is empty: where the path names something else
    // now, that stays, and the folder made stays empty wherever it was moved.
    if (isInPlace()) ::rmdir(path_.c_str());
    descriptor_.reset();
}

PictureFolder::~PictureFolder() {
    remove();
}

PictureFolder& PictureFolder::operator=(PictureFolder&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::move(other.path_);
        descriptor_ = std::move(other.descriptor_);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

}  // namespace host
