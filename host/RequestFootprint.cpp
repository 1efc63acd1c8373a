#include "host/RequestFootprint.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <string_view>

#include "foundation/UniqueHandle.hpp"

namespace host {

namespace {

using DirectoryHandle = foundation::UniqueHandle<DIR, closedir>;

std::optional<int> numberIn(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::uint64_t usedBytes(const foundation::FileDescriptor& folder) {
    struct statvfs system {};
    if (::fstatvfs(folder.get(), &system) != 0) return 0;
    return static_cast<std::uint64_t>(system.f_blocks - system.f_bfree) * system.f_frsize;
}

}  // namespace

std::optional<int> lastProcessIdHandedOut() {
    // "0.21 0.30 0.25 2/263 7048": the last field is the id handed out last.
    const foundation::FileDescriptor file(::open("/proc/loadavg", O_RDONLY | O_CLOEXEC));
    if (!file) return std::nullopt;
    std::array<char, 128> buffer{};
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size() - 1);
    if (got <= 0) return std::nullopt;
    std::string_view text(buffer.data(), static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    const std::size_t space = text.rfind(' ');
    return numberIn(space == std::string_view::npos ? text : text.substr(space + 1));
}

RequestFootprint::RequestFootprint(RequestMembership membership)
    : membership_(std::move(membership)) {
    members_.emplace(membership_.leader, membership_.leader);
    lastProcessId_ = lastProcessIdHandedOut().value_or(membership_.leader);
    if (membership_.sandboxNamespace) {
        const ProcessFootprint host(::getpid());
        hostNamespace_ = host.pidNamespace();
        hostRoot_ = host.root();
        for (const std::string& folder : membership_.scratchFolders) {
            struct stat status {};
            if (::stat(folder.c_str(), &status) == 0) hostScratchDevices_.insert(status.st_dev);
        }
    }
}

bool RequestFootprint::mayBeNew(int pid) const {
    // Ids are handed out in rising order and wrap around past pid_max (4194304 on most systems,
    // 32768 on some): a process started after the leader has a larger id, or, once the ids
    // have wrapped, one up to the last handed out. Reading only those keeps a search to the
    // few processes started since the request began, not every process of the machine.
    if (wrappedPastLeader_) return true;
    return pid > membership_.leader || (wrapped_ && pid <= lastProcessId_);
}

void RequestFootprint::noteNamespaceOf(const ProcessFootprint& process,
                                       const ProcessLineage& lineage) {
    if (!membership_.sandboxNamespace || requestNamespace_ || lineage.parent != membership_.leader)
        return;
    const std::optional<ino_t> space = process.pidNamespace();
    if (!space || space == hostNamespace_) return;
    requestNamespace_ = space;
}

bool RequestFootprint::belongs(const ProcessFootprint& candidate, const ProcessLineage& lineage) {
    // Looked at before the group: the sandbox's first process may still be in the leader's
    // group when it is found, and put itself in a session of its own a moment later.
    noteNamespaceOf(candidate, lineage);
    if (lineage.group == membership_.leader) return true;
    if (!requestNamespace_) return false;
    return candidate.pidNamespace() == requestNamespace_;
}

void RequestFootprint::openScratchFolders() {
    if (!scratch_.empty() || !requestNamespace_ || membership_.scratchFolders.empty()) return;
    for (const auto& [pid, member] : members_) {
        // Until bwrap has made the sandbox's view and moved into it, its root is the host's,
        // whose /tmp holds what the whole machine keeps there.
        if (member.pidNamespace() != requestNamespace_ || member.root() == hostRoot_) continue;
        std::vector<foundation::FileDescriptor> opened;
        std::set<dev_t> devices;
        for (const std::string& folder : membership_.scratchFolders) {
            foundation::FileDescriptor inside = member.openInsideRoot(folder);
            struct stat status {};
            struct statfs system {};
            // The sandbox's own folders are in memory and on devices of their own.
            if (!inside || ::fstat(inside.get(), &status) != 0 ||
                ::fstatfs(inside.get(), &system) != 0 || system.f_type != TMPFS_MAGIC ||
                hostScratchDevices_.contains(status.st_dev))
                return;
            if (devices.insert(status.st_dev).second) opened.push_back(std::move(inside));
        }
        scratch_ = std::move(opened);
        scratchDevices_ = std::move(devices);
        return;
    }
}

void RequestFootprint::findMembers(std::size_t enough) {
    std::erase_if(members_, [](const auto& member) { return !member.second.status(); });
    if (const std::optional<int> last = lastProcessIdHandedOut()) {
        if (*last < lastProcessId_) wrapped_ = true;
        if (wrapped_ && *last >= membership_.leader) wrappedPastLeader_ = true;
        lastProcessId_ = *last;
    }
    if (membership_.sandboxNamespace && !requestNamespace_) {
        for (const auto& [pid, member] : members_) {
            if (const std::optional<ProcessLineage> lineage = member.lineage())
                noteNamespaceOf(member, *lineage);
        }
    }
    if (const DirectoryHandle proc(::opendir("/proc")); proc) {
        for (const dirent* entry = nullptr;
             members_.size() <= enough && (entry = ::readdir(proc.get())) != nullptr;) {
            const std::optional<int> pid = numberIn(entry->d_name);
            if (!pid || !mayBeNew(*pid) || members_.contains(*pid)) continue;
            // The folder is opened before its group and namespace are read, so the readings and
            // the member they add are one process even if the id is reused meanwhile.
            ProcessFootprint candidate(*pid);
            const std::optional<ProcessLineage> lineage = candidate.lineage();
            if (!lineage || !belongs(candidate, *lineage)) continue;
            members_.emplace(*pid, std::move(candidate));
        }
    }
    openScratchFolders();
    heldFiles_.clear();
    for (const auto& [pid, member] : members_)
        member.addSharedMemoryHeld(heldFiles_, scratchDevices_);
    heldBytes_ = 0;
    for (const auto& [file, bytes] : heldFiles_) heldBytes_ += bytes;
}

std::uint64_t RequestFootprint::sharedBytes() const {
    std::uint64_t bytes = heldBytes_;
    for (const foundation::FileDescriptor& folder : scratch_) bytes += usedBytes(folder);
    return bytes;
}

std::optional<std::uint64_t> RequestFootprint::footprint() const {
    std::optional<std::uint64_t> sum;
    for (const auto& [pid, member] : members_) {
        if (const std::optional<std::uint64_t> bytes = member.footprint())
            sum = sum.value_or(0) + *bytes;
    }
    if (sum) *sum += sharedBytes();
    return sum;
}

std::optional<FootprintEstimate> RequestFootprint::estimate() const {
    std::optional<FootprintEstimate> sum;
    for (const auto& [pid, member] : members_) {
        const std::optional<FootprintEstimate> reading = member.status();
        if (!reading) continue;
        if (!sum) sum.emplace();
        sum->bytes += reading->bytes;
        sum->tasks += reading->tasks;
    }
    if (sum) sum->bytes += sharedBytes();
    return sum;
}

}  // namespace host
