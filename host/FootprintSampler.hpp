#pragma once
// Watches the footprint of one request (see RequestFootprint: its process group, its sandbox's
// PID namespace, the memory only they reach) from a thread of its own, and enforces the cap
// and the task limit there, so that a busy main loop (a window drawing for seconds) never
// leaves a request unmeasured or over a limit. Every sampling interval it reads the cheap
// estimate and the members' threads, takes a precise reading when the estimate has grown,
// keeps the peaks, and kills the request (SIGKILL to the leader's group, which takes the
// sandbox's namespace with it) as soon as the precise footprint is over the cap or the threads
// over the task limit, unless the leader had already ended by then. It looks for new members
// every few readings, and at once when more processes than the task limit have been started on
// the machine since it last looked. It wakes at once when the leader ends (its pidfd turns
// readable) and when it is told to stop. While the thread runs it shares nothing with its owner
// but a wake-up descriptor: the request's readers are its own, and what it found is handed over
// by stop(), after the thread has ended. Start, stop and destroy it from one thread.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <thread>

#include "foundation/FileDescriptor.hpp"
#include "host/RequestFootprint.hpp"
#include "host/RunLimits.hpp"

namespace host {

/// What a sampler found while its group ran.
struct FootprintFindings {
    /// The largest precise footprint read (for a kill, the one over the cap); nothing when no
    /// reading was taken.
    std::optional<std::uint64_t> peakBytes;
    /// True when the sampler killed the group for a footprint over the cap.
    bool killedOverCap = false;
    /// The most threads its members ran at once (for a kill, the count over the limit).
    std::optional<int> peakTasks;
    /// True when the sampler killed the group for more threads than the task limit.
    bool killedOverTaskLimit = false;
};

class FootprintSampler {
  public:
    /// Starts watching the request that `membership` describes with `limits`' cap, task limit,
    /// sampling interval and member search. A leader that cannot be watched (0, or already
    /// reaped) starts no thread and yields empty findings.
    FootprintSampler(RequestMembership membership, const RunLimits& limits);
    /// Stops and waits for the thread, as stop() does, and drops the findings.
    ~FootprintSampler() = default;
    FootprintSampler(const FootprintSampler&) = delete;
    FootprintSampler& operator=(const FootprintSampler&) = delete;
    FootprintSampler(FootprintSampler&&) = delete;
    FootprintSampler& operator=(FootprintSampler&&) = delete;

    /// Stops sampling, waiting at most for a reading in progress, and returns what was found.
    /// Stopping never kills the group. Later calls return the same findings.
    [[nodiscard]] FootprintFindings stop();

  private:
    void sample(const std::stop_token& stopping, const RequestMembership& membership,
                const RunLimits& limits);

    /// Readable once the leader has ended.
    foundation::FileDescriptor leaderExit_;
    /// An eventfd that stop() writes to wake the thread out of its wait.
    foundation::FileDescriptor wakeUp_;
    /// Written by the thread alone; read only after it has been joined.
    FootprintFindings findings_;
    /// Last, so that it is joined before the descriptors it waits on are closed.
    std::jthread thread_;
};

}  // namespace host
