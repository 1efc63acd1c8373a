#include "host/FootprintSampler.hpp"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>

#include "host/RequestFootprint.hpp"

namespace host {

namespace {

/// A precise footprint reading is taken whenever the cheap estimate has grown by this much, or
/// by an eighth when that is more: about 25 readings on the way to a 30 MB footprint.
constexpr std::uint64_t kSmallestEstimateStep = 256u << 10;

/// A descriptor that turns readable when `pid` ends, and keeps meaning that process even once
/// its id is reused. Called directly: glibc wraps it only from 2.36 on.
foundation::FileDescriptor openExitDescriptor(int pid) {
    if (pid <= 0) return {};
    return foundation::FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

bool isReadable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && watched.revents != 0;
}

int pollTimeout(std::chrono::milliseconds interval) {
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(interval.count(), 1, INT_MAX));
}

/// When a precise reading is worth its cost: the first time, whenever the estimate has grown
/// by a step, and every time while the estimate is over the cap.
class PreciseReadingPolicy {
  public:
    explicit PreciseReadingPolicy(std::uint64_t capBytes) : capBytes_(capBytes) {}

    [[nodiscard]] bool wants(std::uint64_t estimate) {
        const std::uint64_t step = std::max(kSmallestEstimateStep, estimateLastChecked_ / 8);
        const bool grown = estimate >= estimateLastChecked_ + step;
        if (checkedOnce_ && !grown && estimate <= capBytes_) return false;
        checkedOnce_ = true;
        estimateLastChecked_ = std::max(estimateLastChecked_, estimate);
        return true;
    }

  private:
    std::uint64_t capBytes_;
    std::uint64_t estimateLastChecked_ = 0;
    bool checkedOnce_ = false;
};

}  // namespace

FootprintSampler::FootprintSampler(RequestMembership membership, const RunLimits& limits)
    : leaderExit_(openExitDescriptor(membership.leader)),
      wakeUp_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!leaderExit_ || !wakeUp_) return;
    thread_ = std::jthread(
        [this, membership = std::move(membership), limits](const std::stop_token& stopping) {
            sample(stopping, membership, limits);
        });
}

FootprintFindings FootprintSampler::stop() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    return findings_;
}

void FootprintSampler::sample(const std::stop_token& stopping, const RequestMembership& membership,
                              const RunLimits& limits) {
    ::pthread_setname_np(::pthread_self(), "quellin-sampler");
    // Runs on the thread that asks to stop (or here, at once, if it already has), so that a
    // wait in progress ends now rather than after the interval.
    const std::stop_callback wakeOnStop(stopping, [this] {
        const std::uint64_t one = 1;
        (void)!::write(wakeUp_.get(), &one, sizeof one);
    });
    const int leader = membership.leader;
    RequestFootprint request(membership);
    PreciseReadingPolicy policy(limits.footprintBytes);
    std::array<pollfd, 2> wakers{{{leaderExit_.get(), POLLIN, 0}, {wakeUp_.get(), POLLIN, 0}}};
    const int timeout = pollTimeout(limits.samplingInterval);
    const auto enough = static_cast<std::size_t>(std::max(0, limits.tasks));
    std::optional<int> searchedAtId = lastProcessIdHandedOut();
    int readings = 0;
    // The leader had not ended a moment ago when this is called, so the group's id is still its
    // own (an id comes back only after the ids have wrapped around). kill() is safe from any
    // thread. A leader that ended on its own before a limit struck is reported by how it ended.
    const auto killRequest = [&] {
        if (isReadable(leaderExit_.get())) return false;
        ::kill(-leader, SIGKILL);
        return true;
    };
    while (!stopping.stop_requested()) {
        const int ready = ::poll(wakers.data(), wakers.size(), timeout);
        if (ready < 0 && errno == EINTR) continue;
        // The leader has ended (the runner then ends the rest of its group), stopping was asked
        // for, or waiting failed: there is nothing more to read either way.
        if (ready != 0) return;
        // A burst of new processes anywhere is looked at now: a fork bomb grows faster than the
        // readings between two searches.
        const std::optional<int> lastId = lastProcessIdHandedOut();
        const bool burst = lastId && searchedAtId &&
                           (*lastId < *searchedAtId || *lastId - *searchedAtId > limits.tasks);
        if (burst || readings++ % std::max(1, limits.samplesPerMemberSearch) == 0) {
            request.findMembers(enough);
            searchedAtId = lastId ? lastId : searchedAtId;
        }
        const std::optional<FootprintEstimate> estimate = request.estimate();
        if (!estimate) continue;
        findings_.peakTasks = std::max(findings_.peakTasks.value_or(0), estimate->tasks);
        if (estimate->tasks > limits.tasks) {
            if (!killRequest()) return;
            findings_.killedOverTaskLimit = true;
            return;
        }
        if (!policy.wants(estimate->bytes)) continue;
        const std::optional<std::uint64_t> footprint = request.footprint();
        if (!footprint) continue;
        findings_.peakBytes = std::max(findings_.peakBytes.value_or(0), *footprint);
        if (*footprint <= limits.footprintBytes) continue;
        if (!killRequest()) return;
        findings_.killedOverCap = true;
        return;
    }
}

}  // namespace host
