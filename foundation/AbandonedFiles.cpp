#include "foundation/AbandonedFiles.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "foundation/UniqueHandle.hpp"

namespace foundation {

namespace {

// What mkstemp and mkdtemp put in place of "XXXXXX".
constexpr std::size_t kUniqueLetters = 6;

using DirectoryStream = UniqueHandle<DIR, closedir>;

[[nodiscard]] bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[nodiscard]] bool isUniqueLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool lockAsOwner(int descriptor, const std::filesystem::path& path) {
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Taken: another run found it unlocked a moment ago and removes it.
        if (errno == EWOULDBLOCK) return false;
        // No locks here: the file is made all the same, and is never taken for left behind.
        return true;
    }
    struct stat opened {
    }, named{};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           sameFile(opened, named);
}

std::optional<FileDescriptor> claimAbandoned(int folder, const std::string& name,
                                             AbandonedKind kind) {
    const bool wantsFolder = kind == AbandonedKind::folder;
    struct stat found {};
    // Looked at before it is opened, so a FIFO or a device is never opened at all.
    if (::fstatat(folder, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if ((wantsFolder ? !S_ISDIR(found.st_mode) : !S_ISREG(found.st_mode)) ||
        found.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    FileDescriptor opened(
        ::openat(folder, name.c_str(),
                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (wantsFolder ? O_DIRECTORY : 0)));
    struct stat held {};
    if (!opened || ::fstat(opened.get(), &held) != 0 || !sameFile(found, held)) return std::nullopt;
    while (::flock(opened.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return std::nullopt;  // held by a live maker, or no locks here
    }
    // Still under its name: a maker that lost it to this claim makes another under a new one.
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(named, held)) {
        return std::nullopt;
    }
    return opened;
}

std::string temporaryFileTemplate(std::string_view name) {
    return "." + std::string(name) + ".XXXXXX";
}

std::vector<std::string> namesMadeFrom(int folder, std::string_view prefix) {
    std::vector<std::string> names;
    DirectoryStream stream(::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0)));
    if (!stream) return names;
    // A duplicate shares its position with the original: start from the top.
    ::rewinddir(stream.get());
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kUniqueLetters || !name.starts_with(prefix)) continue;
        bool made = true;
        for (const char c : name.substr(prefix.size())) made = made && isUniqueLetter(c);
        if (made) names.emplace_back(name);
    }
    return names;
}

std::size_t removeAbandonedTemporaryFiles(const std::filesystem::path& folder,
                                          std::span<const std::string> names) {
    const FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened) return 0;
    std::size_t removed = 0;
    for (const std::string& name : names) {
        std::string prefix = temporaryFileTemplate(name);
        prefix.resize(prefix.size() - kUniqueLetters);
        for (const std::string& left : namesMadeFrom(opened.get(), prefix)) {
            // Held locked while it goes, so its name cannot stand for anything else meanwhile.
            if (const auto claimed = claimAbandoned(opened.get(), left, AbandonedKind::file)) {
                if (::unlinkat(opened.get(), left.c_str(), 0) == 0) ++removed;
            }
        }
    }
    return removed;
}

}  // namespace foundation
