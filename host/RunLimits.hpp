#pragma once
// The limits one request runs under: the footprint cap and how it is watched, the time limit,
// the most processes and threads, and the most standard output the host reads. A plain value,
// copied into each run (and into the thread that watches its footprint), so a run keeps the limits
// it started with.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "contract/AnswerLimits.hpp"
#include "host/PlatformDefaults.hpp"

namespace host {

struct RunLimits {
    std::uint64_t footprintBytes = kDefaultFootprintBytes;
    std::chrono::milliseconds time = kDefaultTimeLimit;
    /// The most processes and threads the request's processes may run at once.
    int tasks = kDefaultTaskLimit;
    /// More standard output than this is no answer the host can use; the child is killed.
    std::size_t outputBytes = contract::kAnswerByteLimit;
    /// How often the footprint's cheap estimate is read while the child runs.
    std::chrono::milliseconds samplingInterval{5};
    /// Every how many readings the host looks for new processes of the request; it also looks
    /// at once when more processes than `tasks` have been started on the machine since.
    int samplesPerMemberSearch = 10;
};

}  // namespace host
