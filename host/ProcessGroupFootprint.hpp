#pragma once
// The footprint of a process group, as the host counts a request against the memory cap: the
// sum of the footprints (see ProcessFootprint) of every process in the group, so that work
// handed to a child (a wrapper script, a helper) counts as much as the extension's own. Members
// are found by a scan of /proc among the processes started after the leader, so the owner
// decides how often to look; once found, a member is read through its own /proc folder until
// it ends.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "host/ProcessFootprint.hpp"

namespace host {

class ProcessGroupFootprint {
  public:
    /// The group led by `leader` (whose group id is its own process id); the leader is a member
    /// from the start.
    explicit ProcessGroupFootprint(int leader);

    /// Looks for processes that joined the group since the last look, and forgets those that
    /// ended.
    void findMembers();
    /// The sum of the members' precise footprints; nothing when no member could be read.
    [[nodiscard]] std::optional<std::uint64_t> footprint() const;
    /// The sum of the members' cheap estimates; nothing when no member could be read.
    [[nodiscard]] std::optional<std::uint64_t> anonymousMemory() const;
    /// The processes known to be in the group, the leader included while it runs.
    [[nodiscard]] std::size_t memberCount() const { return members_.size(); }

  private:
    int groupId_;
    std::map<int, ProcessFootprint> members_;
};

}  // namespace host
