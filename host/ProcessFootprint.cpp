/*
 * Reads one process's entries under /proc and turns them into byte counts, a thread count, lineage
 * and file identities. The text readings go through `readProcFile` to parsers that need only a
 * `string_view` and keep no state. The methods share just the folder descriptor opened by the
 * constructor and read relative to it afresh on each call, so they may be called in any order. A
 * reading that fails comes back as an empty optional or descriptor, never as zero;
 * `addSharedMemoryHeld` instead leaves out what it cannot read.
 */
#include "host/ProcessFootprint.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <string>

#include "foundation/UniqueHandle.hpp"

namespace host {

namespace {

using foundation::FileDescriptor;
using DirectoryHandle = foundation::UniqueHandle<DIR, closedir>;

// All or nothing: one missing part empties the whole total, so a partly read text never passes for
// a small footprint.
std::optional<std::uint64_t> sum(std::initializer_list<std::optional<std::uint64_t>> parts) {
    std::uint64_t total = 0;
    for (const std::optional<std::uint64_t>& part : parts) {
        if (!part) return std::nullopt;
        total += *part;
    }
    return total;
}

/// Reads a small /proc file relative to the process's folder; nothing once the process is gone.
std::optional<std::string> readProcFile(const FileDescriptor& procFolder, const char* name) {
    if (!procFolder) return std::nullopt;
    const FileDescriptor file(::openat(procFolder.get(), name, O_RDONLY | O_CLOEXEC));
    if (!file) return std::nullopt;
    std::string contents;
    std::array<char, 4096> buffer{};
    // One read may return only part of the text, so reading goes on until nothing more comes.
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got <= 0) break;
        contents.append(buffer.data(), static_cast<std::size_t>(got));
    }
    if (contents.empty()) return std::nullopt;  // a process that has ended reads as empty
    return contents;
}

/// The leading number of the line "<name>:   <value>" of a /proc text; nothing when the line is
/// missing or its value does not start with a number.
template <typename Number>
std::optional<Number> numberField(std::string_view text, std::string_view name) {
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline gives npos, which `min` turns into the end of the text;
        // `at` then lies past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The colon must follow the name directly: "Swap" does not match "SwapPss:", whose
        // character at index 4 is 'P'. The length test comes first, so that index is always inside
        // the line.
        if (line.size() <= name.size() || !line.starts_with(name) || line[name.size()] != ':')
            continue;
        const std::size_t digits = line.find_first_not_of(" \t", name.size() + 1);
        if (digits == std::string_view::npos) return std::nullopt;
        Number value = 0;
        // Parsing stops at the first character that is no digit, so a trailing " kB" is left
        // unread. A number too large for `Number` is an error and gives nothing.
        if (std::from_chars(line.data() + digits, line.data() + line.size(), value).ec !=
            std::errc())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

/// True for a file system whose files are memory: tmpfs (memfds and shared memory live on one
/// too) and hugetlbfs.
bool isInMemory(const struct statfs& system) {
    return system.f_type == TMPFS_MAGIC || system.f_type == HUGETLBFS_MAGIC;
}

}  // namespace

std::optional<std::uint64_t> procKilobytesField(std::string_view text, std::string_view name) {
    const std::optional<std::uint64_t> kilobytes = numberField<std::uint64_t>(text, name);
    // The kernel's kB here is 1024 bytes: "RssAnon: 2048 kB" gives 2097152.
    return kilobytes ? std::optional<std::uint64_t>(*kilobytes * 1024) : std::nullopt;
}

std::optional<std::uint64_t> footprintFromSmapsRollup(std::string_view text) {
    // Presence decides, not value: three fields of 0 kB are a valid footprint of 0. If one is
    // missing, the other set is used whole, so proportional and whole-page counts are never mixed.
    if (const std::optional<std::uint64_t> proportional =
            sum({procKilobytesField(text, "Pss_Anon"), procKilobytesField(text, "Pss_Shmem"),
                 procKilobytesField(text, "SwapPss")})) {
        return proportional;
    }
    return sum({procKilobytesField(text, "Private_Dirty"), procKilobytesField(text, "Shared_Dirty"),
                procKilobytesField(text, "Swap")});
}

std::optional<std::uint64_t> anonymousMemoryFromStatus(std::string_view text) {
    return sum({procKilobytesField(text, "RssAnon"), procKilobytesField(text, "RssShmem"),
                procKilobytesField(text, "VmSwap")});
}

std::optional<int> threadsFromStatus(std::string_view text) {
    return numberField<int>(text, "Threads");
}

std::optional<ProcessLineage> lineageFromStat(std::string_view text) {
    // "pid (comm) state ppid pgrp ...": the command may hold spaces and parentheses, so the
    // fields are counted from the last ')'.
    const std::size_t commandEnd = text.rfind(')');
    if (commandEnd == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(commandEnd + 1);
    std::array<int, 2> numbers{};  // ppid, pgrp
    // Field 0 is the state letter, skipped unparsed. "812 (a) b) S 640 641 0" leaves " S 640 641
    // 0", hence parent 640 and group 641.
    for (int field = 0; field <= 2; ++field) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field > 0) {
            int& number = numbers[static_cast<std::size_t>(field - 1)];
            const auto [stop, error] = std::from_chars(rest.data(), rest.data() + end, number);
            // The whole field must be a number: "64x" is refused rather than read as 64.
            if (error != std::errc() || stop != rest.data() + end) return std::nullopt;
        }
        rest.remove_prefix(end);
    }
    return ProcessLineage{numbers[0], numbers[1]};
}

// Does not throw when the folder cannot be opened: `procFolder_` stays empty, which each reading
// checks for before using it.
ProcessFootprint::ProcessFootprint(int pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    procFolder_ = FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::optional<std::uint64_t> ProcessFootprint::footprint() const {
    const std::optional<std::string> text = readProcFile(procFolder_, "smaps_rollup");
    return text ? footprintFromSmapsRollup(*text) : std::nullopt;
}

std::optional<FootprintEstimate> ProcessFootprint::status() const {
    const std::optional<std::string> text = readProcFile(procFolder_, "status");
    if (!text) return std::nullopt;
    const std::optional<std::uint64_t> estimate = anonymousMemoryFromStatus(*text);
    const std::optional<int> threads = threadsFromStatus(*text);
    // A process that has exited but is not yet waited for still has a status file, without the
    // memory lines. It gives nothing here, so `RequestFootprint::findMembers` drops it.
    if (!estimate || !threads) return std::nullopt;
    return FootprintEstimate{*estimate, *threads};
}

std::optional<ProcessLineage> ProcessFootprint::lineage() const {
    const std::optional<std::string> text = readProcFile(procFolder_, "stat");
    return text ? lineageFromStat(*text) : std::nullopt;
}

std::optional<ino_t> ProcessFootprint::pidNamespace() const {
    struct stat status {};
    // Flags of 0 follow the link, so the inode is the namespace's own and equal for processes that
    // share it.
    if (!procFolder_ || ::fstatat(procFolder_.get(), "ns/pid", &status, 0) != 0)
        return std::nullopt;
    return status.st_ino;
}

void ProcessFootprint::addSharedMemoryHeld(SharedMemoryFiles& files,
                                           const std::set<dev_t>& counted) const {
    if (!procFolder_) return;
    const int descriptors = ::openat(procFolder_.get(), "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptors < 0) return;
    const DirectoryHandle folder(::fdopendir(descriptors));
    if (!folder) {
        const FileDescriptor unopened(descriptors);  // fdopendir took nothing over
        return;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        if (entry->d_name[0] == '.') continue;
        // Opened through the link, as the process holds it: no path is looked up again, and
        // an O_PATH open never blocks, whatever the file is.
        const FileDescriptor held(
            ::openat(::dirfd(folder.get()), entry->d_name, O_PATH | O_CLOEXEC));
        struct stat status {};
        struct statfs system {};
        // `held` is tested first because the calls after it need an open descriptor; one the
        // process has closed meanwhile is just skipped. Only regular files pass, which leaves out
        // pipes, sockets and folders.
        if (!held || ::fstat(held.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            ::fstatfs(held.get(), &system) != 0 || !isInMemory(system) ||
            counted.contains(status.st_dev))
            continue;
        // `st_blocks` counts units of 512 bytes actually allocated, so a sparse file of 1 GB with
        // 8 blocks adds 4096. Assigning rather than adding keeps a file met again, through another
        // descriptor or process, counted once.
        files[{status.st_dev, status.st_ino}] = static_cast<std::uint64_t>(status.st_blocks) * 512;
    }
}

std::optional<FileIdentity> ProcessFootprint::root() const {
    struct stat status {};
    if (!procFolder_ || ::fstatat(procFolder_.get(), "root", &status, 0) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

FileDescriptor ProcessFootprint::openInsideRoot(std::string_view folder) const {
    if (!procFolder_) return {};
    // `folder` must start with a slash: "/tmp" becomes "root/tmp", looked up through the process's
    // root link, while "tmp" would become "roottmp".
    std::string path = "root";
    path.append(folder);
    return FileDescriptor(
        ::openat(procFolder_.get(), path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace host
