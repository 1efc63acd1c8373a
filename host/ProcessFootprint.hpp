#pragma once
// The footprint of a running process as the platform counts it: private dirty memory plus
// swap, from /proc/<pid>/smaps_rollup. That file walks the process's page tables (about 1 ms
// for the extension), so a cheap estimate from the kernel's counters in /proc/<pid>/status
// (anonymous resident memory plus swap, which the footprint never exceeds by much) tells when
// a precise reading is worth taking. Owns a descriptor of the process's /proc folder, so a
// reused process id is never read by mistake.

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/FileDescriptor.hpp"

namespace host {

/// The value of the line "<name>:   <value> kB" of a /proc text, in bytes; nothing when the
/// line is missing or its value is not a number.
[[nodiscard]] std::optional<std::uint64_t> procKilobytesField(std::string_view text,
                                                              std::string_view name);
/// Private_Dirty plus Swap of a smaps_rollup text, in bytes; nothing when either is missing.
[[nodiscard]] std::optional<std::uint64_t> footprintFromSmapsRollup(std::string_view text);
/// RssAnon plus VmSwap of a status text, in bytes; nothing when either is missing.
[[nodiscard]] std::optional<std::uint64_t> anonymousMemoryFromStatus(std::string_view text);
/// The process group id in a /proc/<pid>/stat text; nothing when the text is not one.
[[nodiscard]] std::optional<int> processGroupFromStat(std::string_view text);

class ProcessFootprint {
  public:
    /// Opens /proc/<pid>; a process already gone gives a reader that reads nothing.
    explicit ProcessFootprint(int pid);

    /// The precise footprint now; nothing once the process has ended.
    [[nodiscard]] std::optional<std::uint64_t> footprint() const;
    /// The cheap estimate now; nothing once the process has ended.
    [[nodiscard]] std::optional<std::uint64_t> anonymousMemory() const;
    /// The process's group id now; nothing once the process has ended.
    [[nodiscard]] std::optional<int> processGroup() const;

  private:
    foundation::FileDescriptor procFolder_;
};

}  // namespace host
