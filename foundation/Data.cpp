#include "foundation/Data.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "foundation/AbandonedFiles.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/DiagnosticReporter.hpp"
#include "foundation/FileDescriptor.hpp"
#include "foundation/OwnerOnlyWrite.hpp"
#include "foundation/PathComponent.hpp"

namespace foundation {
namespace {

/// The file-system path of a file URL, or nothing when the URL cannot name a local file.
std::optional<std::string> localPath(const URL& url) {
    if (!url.isFileURL()) return std::nullopt;
    std::string path = url.fileSystemPath();
    // fileSystemPath keeps an escaped NUL escaped, but a NUL would cut the path short at the
    // system call, so make sure.
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;  // includes EFBIG when RLIMIT_FSIZE is reached and SIGXFSZ ignored
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// How often a write makes a new temporary file when another write takes each one it makes for
// left behind before it could lock it: only writes racing at the same instant ever do.
constexpr int kLockAttempts = 8;

// What the new file may be: the mode a program's new file has, less what the umask takes away
// (and as a default ACL of the folder says), or its owner's alone.
constexpr mode_t kEveryonesMode = 0666;
constexpr mode_t kOwnersMode = 0600;

/// Makes the file `pattern` names, its last six letters replaced as mkstemp replaces them, so
/// that the temporary files of an atomic write are known by the same names; unlike mkstemp,
/// with `mode` as any new file gets it, the umask applied. An invalid descriptor on failure,
/// with errno set.
FileDescriptor makeUniqueFile(std::string& pattern, mode_t mode) {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t kUniqueLetters = 6;
    constexpr int kAttempts = 100;
    const std::size_t first = pattern.size() - kUniqueLetters;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        unsigned char random[kUniqueLetters];
        if (::getrandom(random, sizeof random, 0) != sizeof random) {
            // A filter that refuses the call: the clock makes a name as well, since the open
            // below refuses one that exists and the next attempt takes another.
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            std::uint64_t mixed = (static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u) ^
                                  (static_cast<std::uint64_t>(::getpid()) << 32) ^
                                  static_cast<std::uint64_t>(attempt);
            for (unsigned char& letter : random) {
                mixed ^= mixed >> 29;
                mixed *= 0xBF58476D1CE4E5B9u;
                letter = static_cast<unsigned char>(mixed >> 56);
            }
        }
        for (std::size_t i = 0; i < kUniqueLetters; ++i)
            pattern[first + i] = kLetters[random[i] % kLetters.size()];
        FileDescriptor file(
            ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file || errno != EEXIST) return file;
    }
    return FileDescriptor();
}

/// Removes the temporary file unless the write got as far as renaming it.
class TemporaryFileGuard {
  public:
    explicit TemporaryFileGuard(const std::string& path) : path_(path) {}
    ~TemporaryFileGuard() {
        if (!released_) ::unlink(path_.c_str());
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    void release() { released_ = true; }

  private:
    const std::string& path_;
    bool released_ = false;
};

/// Tells an open diagnostic recorder why the read of `path` failed, `error` being the errno.
void reportFailedRead(ReadingProblem::Reason reason, const std::string& path, int error = 0) {
    if (!DiagnosticReporter::isRecording()) return;
    switch (reason) {
        case ReadingProblem::Reason::noFile:
            DiagnosticReporter::report({reason, "there is no file at " + path});
            break;
        case ReadingProblem::Reason::notRegularFile:
            DiagnosticReporter::report({reason, path + " is not a regular file"});
            break;
        default:
            DiagnosticReporter::report(
                {ReadingProblem::Reason::unreadable,
                 "cannot read " + path +
                     (error != 0 ? ": " + std::string(std::strerror(error)) : "")});
            break;
    }
}

/// Tells an open diagnostic recorder why `path` could not be replaced.
void reportFailedWrite(const std::string& path, const std::string& why) {
    if (!DiagnosticReporter::isRecording()) return;
    DiagnosticReporter::report({ReadingProblem::Reason::notWritten,
                                "cannot write " + path + ": " + why + "; the file is unchanged"});
}

void reportTooLarge(const std::string& path, std::size_t size, std::size_t byteLimit) {
    if (!DiagnosticReporter::isRecording()) return;
    ReadingProblem problem{ReadingProblem::Reason::tooLarge,
                           path + " holds " + counted(size, "byte", "bytes") + ", more than the " +
                               std::to_string(byteLimit) + " that are read"};
    problem.size = size;
    DiagnosticReporter::report(std::move(problem));
}

constexpr const char* kStandardInputName = "standard input";

/// Waits until a descriptor that was left non-blocking has something to read, or has ended.
bool waitUntilReadable(int fd) {
    pollfd wanted{fd, POLLIN, 0};
    while (::poll(&wanted, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

std::optional<Data> Data::contentsOfStandardInput(std::size_t byteLimit) {
    DiagnosticReporter::noteFileRead();
    try {
        const std::size_t capacity =
            byteLimit == std::numeric_limits<std::size_t>::max() ? byteLimit : byteLimit + 1;
        std::string bytes;
        std::size_t filled = 0;
        while (filled < capacity) {
            if (filled == bytes.size()) {
                bytes.resize(std::min(capacity, std::max<std::size_t>(bytes.size() * 2, 4096)));
            }
            const ssize_t got = ::read(STDIN_FILENO, bytes.data() + filled, bytes.size() - filled);
            if (got < 0) {
                const int error = errno;
                if (error == EINTR) continue;
                // A pipe its parent made non-blocking is still a document to wait for.
                if ((error == EAGAIN || error == EWOULDBLOCK) && waitUntilReadable(STDIN_FILENO))
                    continue;
                reportFailedRead(ReadingProblem::Reason::unreadable, kStandardInputName, error);
                return std::nullopt;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
        if (filled > byteLimit && DiagnosticReporter::isRecording()) {
            // Only a regular file tells its size; a pipe is not read on to count it.
            struct stat status {};
            if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) &&
                status.st_size > 0) {
                reportTooLarge(kStandardInputName,
                               std::max(static_cast<std::size_t>(status.st_size), filled),
                               byteLimit);
            } else {
                DiagnosticReporter::report({ReadingProblem::Reason::tooLarge,
                                            std::string(kStandardInputName) + " holds more than " +
                                                std::to_string(byteLimit) +
                                                " bytes, the most that are read"});
            }
        }
        return Data(std::move(bytes));
    } catch (const std::bad_alloc&) {
        reportFailedRead(ReadingProblem::Reason::unreadable, kStandardInputName, ENOMEM);
        return std::nullopt;
    }
}

std::optional<Data> Data::contentsOf(const URL& fileURL, std::size_t byteLimit) {
    DiagnosticReporter::noteFileRead();
    try {
        if (!fileURL.isFileURL()) {
            reportFailedRead(ReadingProblem::Reason::unreadable, fileURL.absoluteString());
            return std::nullopt;
        }
        // The read is benchmarked against a bare open/read/close: a path without escapes (the
        // usual case) is used as it stands instead of being decoded into a copy.
        std::optional<std::string> decodedPath;
        const std::string* path = &fileURL.path();
        if (path->find('%') != std::string::npos) {
            decodedPath = localPath(fileURL);
            if (!decodedPath) {
                reportFailedRead(ReadingProblem::Reason::unreadable, fileURL.absoluteString());
                return std::nullopt;
            }
            path = &*decodedPath;
        }
        if (path->empty() || path->front() != '/') {  // never relative to the cwd
            reportFailedRead(ReadingProblem::Reason::unreadable, *path);
            return std::nullopt;
        }
        // O_NONBLOCK: opening a FIFO without a writer must not hang; for a regular file it
        // changes nothing. O_NOCTTY: a terminal device never becomes our controlling one.
        FileDescriptor file(::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!file) {
            const int error = errno;
            reportFailedRead(error == ENOENT || error == ENOTDIR
                                 ? ReadingProblem::Reason::noFile
                                 : ReadingProblem::Reason::unreadable,
                             *path, error);
            return std::nullopt;
        }
        struct stat status {};
        if (::fstat(file.get(), &status) != 0) {
            reportFailedRead(ReadingProblem::Reason::unreadable, *path, errno);
            return std::nullopt;
        }
        if (!S_ISREG(status.st_mode)) {
            reportFailedRead(ReadingProblem::Reason::notRegularFile, *path);
            return std::nullopt;
        }

        // Read one byte past the limit so an oversized file is refused without loading it.
        const std::size_t capacity =
            byteLimit == std::numeric_limits<std::size_t>::max() ? byteLimit : byteLimit + 1;
        const auto reportedSize = static_cast<std::size_t>(status.st_size < 0 ? 0 : status.st_size);
        // One byte more than the reported size lets the read that hits the end say so, and
        // lets a file that grew since the fstat show it.
        std::size_t size = reportedSize < capacity ? reportedSize + 1 : capacity;

        std::string bytes;
        bytes.resize(size);
        std::size_t filled = 0;
        while (filled < capacity) {
            if (filled == size) {
                // The file grew past its reported size: widen the buffer, never past capacity.
                size = size > capacity / 2 ? capacity : std::max<std::size_t>(size * 2, 4096);
                if (size > capacity) size = capacity;
                bytes.resize(size);
            }
            const std::size_t wanted = size - filled;
            const ssize_t got = ::read(file.get(), bytes.data() + filled, wanted);
            if (got < 0) {
                if (errno == EINTR) continue;
                reportFailedRead(ReadingProblem::Reason::unreadable, *path, errno);
                return std::nullopt;
            }
            if (got == 0) break;  // end of file; it may also have shrunk since the fstat
            filled += static_cast<std::size_t>(got);
            // A regular file gives less than asked only at its end (local file systems do not
            // cut a read short for a signal that is handled), so a short read saves the extra
            // read that would return 0. The buffer asked for one byte more than the
            // reported size, so a file that has grown since the fstat fills it and is read on.
            if (static_cast<std::size_t>(got) < wanted) break;
        }
        bytes.resize(filled);
        if (filled > byteLimit) reportTooLarge(*path, std::max(reportedSize, filled), byteLimit);
        return Data(std::move(bytes));
    } catch (const std::bad_alloc&) {
        reportFailedRead(ReadingProblem::Reason::unreadable, fileURL.absoluteString(), ENOMEM);
        return std::nullopt;
    }
}

namespace {

bool writeAtomically(std::string_view bytes, const URL& fileURL, Data::Durability durability,
                     mode_t mode) {
    using Durability = Data::Durability;
    try {
        const std::optional<std::string> target = localPath(fileURL);
        if (!target) {
            reportFailedWrite(fileURL.absoluteString(), "it names no local file");
            return false;
        }
        const std::size_t slash = target->rfind('/');  // found: the path is absolute
        const std::string folder = slash == 0 ? "/" : target->substr(0, slash);
        const std::string name = target->substr(slash + 1);
        if (!isSafePathComponent(name)) {
            reportFailedWrite(*target, "its name is not one path component");
            return false;
        }
        // errno of the step that failed, read before the guard removes the temporary file.
        const auto failed = [&target] {
            reportFailedWrite(*target, std::strerror(errno));
            return false;
        };

        // A writer killed before its rename left its temporary file; this write removes those
        // of this target whose writers are gone, never one a live writer holds.
        const std::string names[] = {name};
        removeAbandonedTemporaryFiles(folder, names);

        // The temporary file sits beside the target, so the rename never crosses file systems.
        // It stays locked while this write holds it, so that a later one can tell it from one
        // left behind.
        std::string temporaryPath;
        FileDescriptor file;
        for (int attempt = 0;; ++attempt) {
            temporaryPath = target->substr(0, slash + 1) + temporaryFileTemplate(name);
            file = makeUniqueFile(temporaryPath, mode);
            if (!file) return failed();
            if (lockAsOwner(file.get(), temporaryPath)) break;
            // Another write took it for left behind in the moment before the lock, and
            // removes it: a new name, a handful of times at most.
            if (attempt == kLockAttempts) {
                errno = EBUSY;
                return failed();
            }
        }
        TemporaryFileGuard guard(temporaryPath);

        if (!writeAll(file.get(), bytes)) return failed();
        // Flush before the rename: otherwise a crash could leave the new name on empty data.
        while (durability == Durability::flushed && ::fsync(file.get()) != 0) {
            if (errno != EINTR) return failed();
        }
        // The close reports a delayed write error; a duplicate keeps the lock until the rename.
        const FileDescriptor lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
        if (!file.close()) return failed();
        if (::rename(temporaryPath.c_str(), target->c_str()) != 0) return failed();
        guard.release();
        if (durability == Durability::cached) return true;

        // Make the rename itself durable. The target already holds the new bytes, so a
        // failure here cannot be reported as "unchanged"; it is best effort.
        FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory) {
            while (::fsync(directory.get()) != 0 && errno == EINTR) {
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        reportFailedWrite(fileURL.absoluteString(), std::strerror(ENOMEM));
        return false;
    }
}

}  // namespace

bool Data::write(const URL& fileURL, WritingOptions options, Durability durability) const {
    (void)options;  // atomic is the only option, and the only behaviour
    return writeAtomically(bytes_, fileURL, durability, kEveryonesMode);
}

bool writeOwnerOnly(const Data& data, const URL& fileURL, Data::Durability durability) {
    return writeAtomically(data.bytes(), fileURL, durability, kOwnersMode);
}

}  // namespace foundation
