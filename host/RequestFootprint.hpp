#pragma once
// The footprint of a request, as the host counts it against the cap: every process the request
// holds and the memory only they can reach. The processes are the leader's process group and,
// when the request runs in a PID namespace of its own (bubblewrap's), every process in it,
// whatever group or session it put itself in; the leader and the sandbox's own processes count
// as much as the extension. The memory is the sum of their footprints (see ProcessFootprint:
// pages they share are counted once), every in-memory file one of them holds open (a memfd
// filled by write, a file in /dev/shm), counted once however many hold it, and whatever the
// sandbox's own memory-backed folders hold (its /tmp and /dev/shm). A file both mapped and held
// open is counted twice: the count errs towards the cap, never below what is held.
//
// Members are found by a scan of /proc among the processes started since the leader (by their
// ids, with the wrap-around of ids taken into account), so the owner decides how often to look;
// once found, a member is read through its own /proc folder until it ends.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/FileDescriptor.hpp"
#include "host/ProcessFootprint.hpp"

namespace host {

/// Which processes and folders belong to a request.
struct RequestMembership {
    /// The process the host started; its id is also its process group's.
    int leader = 0;
    /// True when the leader makes a PID namespace for the request, whose processes are all
    /// members: the namespace of the leader's child that lives in another one than the host.
    bool sandboxNamespace = false;
    /// Memory-backed folders of the sandbox's own, as paths in its view ("/tmp").
    std::vector<std::string> scratchFolders;

    /// The process group `leader` leads, and nothing else.
    [[nodiscard]] static RequestMembership processGroup(int leader) { return {leader, false, {}}; }
};

class RequestFootprint {
  public:
    explicit RequestFootprint(RequestMembership membership);

    /// Looks for processes that joined the request since the last look, forgets those that
    /// ended, and reads again the in-memory files they hold. Stops looking once the request is
    /// known to hold more than `enough` processes: a fork bomb is ended, not counted.
    void findMembers(std::size_t enough = SIZE_MAX);
    /// The precise footprint; nothing when no member could be read.
    [[nodiscard]] std::optional<std::uint64_t> footprint() const;
    /// The cheap estimate and the members' threads; nothing when no member could be read.
    [[nodiscard]] std::optional<FootprintEstimate> estimate() const;
    /// The processes known to belong to the request, the leader included while it runs.
    [[nodiscard]] std::size_t memberCount() const { return members_.size(); }

  private:
    RequestMembership membership_;
    std::map<int, ProcessFootprint> members_;
    /// The host's own PID namespace, and the request's once found.
    std::optional<ino_t> hostNamespace_, requestNamespace_;
    /// The host's root folder, and the devices of its own folders of the scratch folders' names.
    std::optional<FileIdentity> hostRoot_;
    std::set<dev_t> hostScratchDevices_;
    /// The sandbox's memory-backed folders, once a member has moved into the sandbox's view, and
    /// the devices they are on.
    std::vector<foundation::FileDescriptor> scratch_;
    std::set<dev_t> scratchDevices_;
    SharedMemoryFiles heldFiles_;
    std::uint64_t heldBytes_ = 0;
    /// The last process id handed out when the members were last looked for; true once the
    /// ids have wrapped around since the request began, and once they have come back round to
    /// the leader's.
    int lastProcessId_ = 0;
    bool wrapped_ = false, wrappedPastLeader_ = false;

    [[nodiscard]] bool mayBeNew(int pid) const;
    [[nodiscard]] bool belongs(const ProcessFootprint& candidate, const ProcessLineage& lineage);
    /// Takes the PID namespace of `process` for the request's, when it is the leader's child in
    /// another namespace than the host's and none is known yet.
    void noteNamespaceOf(const ProcessFootprint& process, const ProcessLineage& lineage);
    /// Opens the sandbox's own folders through a member inside its view, once there is one.
    void openScratchFolders();
    [[nodiscard]] std::uint64_t sharedBytes() const;
};

/// The id the kernel handed out last (from /proc/loadavg); nothing when it cannot be read.
[[nodiscard]] std::optional<int> lastProcessIdHandedOut();

}  // namespace host
