#include "host/ProcessGroupFootprint.hpp"

#include <dirent.h>

#include <charconv>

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

template <typename Read>
std::optional<std::uint64_t> total(const std::map<int, ProcessFootprint>& members, Read read) {
    std::optional<std::uint64_t> sum;
    for (const auto& [pid, member] : members) {
        if (const std::optional<std::uint64_t> bytes = read(member)) sum = sum.value_or(0) + *bytes;
    }
    return sum;
}

}  // namespace

ProcessGroupFootprint::ProcessGroupFootprint(int leader) : groupId_(leader) {
    members_.emplace(leader, leader);
}

void ProcessGroupFootprint::findMembers() {
    std::erase_if(members_, [](const auto& member) { return !member.second.anonymousMemory(); });
    const DirectoryHandle proc(::opendir("/proc"));
    if (!proc) return;
    while (const dirent* entry = ::readdir(proc.get())) {
        const std::optional<int> pid = numberIn(entry->d_name);
        // Ids are handed out in rising order, so a process of the group, started after its
        // leader, has a larger id until the ids wrap around (past pid_max, 4194304 on most
        // systems). Reading only those keeps a search to the few processes started since the
        // request began, not every process of the machine.
        if (!pid || *pid <= groupId_ || members_.contains(*pid)) continue;
        // The folder is opened before its group is read, so the reading and the member it
        // adds are one process even if the id is reused meanwhile.
        ProcessFootprint candidate(*pid);
        if (candidate.processGroup() != groupId_) continue;
        members_.emplace(*pid, std::move(candidate));
    }
}

std::optional<std::uint64_t> ProcessGroupFootprint::footprint() const {
    return total(members_, [](const ProcessFootprint& member) { return member.footprint(); });
}

std::optional<std::uint64_t> ProcessGroupFootprint::anonymousMemory() const {
    return total(members_, [](const ProcessFootprint& member) { return member.anonymousMemory(); });
}

}  // namespace host
