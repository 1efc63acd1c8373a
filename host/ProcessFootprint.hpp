#pragma once
// The footprint of a running process as the host counts it against the cap: its anonymous
// memory, resident or swapped, and the shared memory it maps, each page shared with other
// processes counted by its share (Pss_Anon + Pss_Shmem + SwapPss from
// /proc/<pid>/smaps_rollup), so that pages a request's processes share are counted once across
// them. That file walks the process's page tables (about 1 ms for the extension), so a cheap
// estimate from the kernel's counters in /proc/<pid>/status (anonymous and shared memory
// resident, plus swap, which the footprint never exceeds by much) tells when a precise reading
// is worth taking. Also reads what a request's membership and its shared memory need: the
// process's group, parent and PID namespace, its thread count, and the shared-memory files it
// holds open. Owns a descriptor of the process's /proc folder, so a reused process id is never
// read by mistake.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "foundation/FileDescriptor.hpp"

namespace host {

/// The value of the line "<name>:   <value> kB" of a /proc text, in bytes; nothing when the
/// line is missing or its value is not a number.
[[nodiscard]] std::optional<std::uint64_t> procKilobytesField(std::string_view text,
                                                              std::string_view name);
/// The footprint of a smaps_rollup text, in bytes: Pss_Anon + Pss_Shmem + SwapPss, or, from a
/// kernel older than 5.9 that lacks them, Private_Dirty + Shared_Dirty + Swap, which counts
/// shared pages whole; nothing when neither set is there whole.
[[nodiscard]] std::optional<std::uint64_t> footprintFromSmapsRollup(std::string_view text);
/// RssAnon + RssShmem + VmSwap of a status text, in bytes; nothing when one is missing.
[[nodiscard]] std::optional<std::uint64_t> anonymousMemoryFromStatus(std::string_view text);
/// The Threads line of a status text; nothing when it is missing.
[[nodiscard]] std::optional<int> threadsFromStatus(std::string_view text);

/// Where a process stands among others, from /proc/<pid>/stat.
struct ProcessLineage {
    int parent = 0;
    int group = 0;
    friend bool operator==(const ProcessLineage&, const ProcessLineage&) = default;
};
/// The parent and group of a /proc/<pid>/stat text; nothing when the text is not one.
[[nodiscard]] std::optional<ProcessLineage> lineageFromStat(std::string_view text);

/// A file by its device and inode: the same shared-memory file held by two processes, or twice
/// by one, is one file.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};
/// Shared-memory files and the bytes each holds.
using SharedMemoryFiles = std::map<FileIdentity, std::uint64_t>;

/// A cheap reading, of one process's status file or summed over a request's processes: the
/// estimate of the footprint, and how many threads run.
struct FootprintEstimate {
    std::uint64_t bytes = 0;
    int tasks = 0;
};

class ProcessFootprint {
  public:
    /// Opens /proc/<pid>; a process already gone gives a reader that reads nothing.
    explicit ProcessFootprint(int pid);

    /// The precise footprint now; nothing once the process has ended.
    [[nodiscard]] std::optional<std::uint64_t> footprint() const;
    /// The cheap estimate and the thread count now; nothing once the process has ended.
    [[nodiscard]] std::optional<FootprintEstimate> status() const;
    /// Its parent and group now; nothing once the process has ended.
    [[nodiscard]] std::optional<ProcessLineage> lineage() const;
    /// The inode of its PID namespace; nothing once it has ended or when it cannot be read.
    [[nodiscard]] std::optional<ino_t> pidNamespace() const;
    /// Adds every file in memory (tmpfs, hugetlbfs: a memfd, a file in /dev/shm) that the
    /// process holds open to `files`, with the bytes it holds, but for files on the devices
    /// in `counted`, whose whole use is counted elsewhere.
    void addSharedMemoryHeld(SharedMemoryFiles& files, const std::set<dev_t>& counted) const;
    /// Its root folder as it sees it; nothing once it has ended or when it cannot be read.
    [[nodiscard]] std::optional<FileIdentity> root() const;
    /// A descriptor (O_PATH) of `folder` as the process sees it, inside its own root; nothing
    /// when it cannot be opened.
    [[nodiscard]] foundation::FileDescriptor openInsideRoot(std::string_view folder) const;

  private:
    foundation::FileDescriptor procFolder_;
};

}  // namespace host
