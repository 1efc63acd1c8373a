// The footprint of a request on real processes: memory that two of its processes share counts
// once, and so does an in-memory file that both hold open, however it was filled.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "host/RequestFootprint.hpp"

namespace {

constexpr std::size_t kBytes = 16u << 20;

/// A process group of two: a leader and its child, which share what the leader set up before
/// the fork and then wait. Only system calls run in them: the test may have threads.
class SharingPair {
  public:
    enum class Shared { nothing, anonymousMapping, memfdWrittenTo };

    explicit SharingPair(Shared shared) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        leader_ = ::fork();
        if (leader_ == 0) {
            ::setpgid(0, 0);
            if (shared == Shared::anonymousMapping) {
                void* memory = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
                if (memory == MAP_FAILED) ::_exit(1);
                ::memset(memory, 1, kBytes);
            } else if (shared == Shared::memfdWrittenTo) {
                const int file = ::memfd_create("shared", 0);
                static char chunk[1 << 16];
                for (std::size_t written = 0; written < kBytes; written += sizeof chunk)
                    if (::write(file, chunk, sizeof chunk) != static_cast<ssize_t>(sizeof chunk))
                        ::_exit(1);
            }
            if (::fork() == 0) {
                (void)!::write(ready[1], "x", 1);
                for (;;) ::pause();
            }
            for (;;) ::pause();
        }
        char byte = 0;
        ::close(ready[1]);
        started_ = leader_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~SharingPair() {
        if (leader_ <= 0) return;
        ::kill(-leader_, SIGKILL);
        ::waitpid(leader_, nullptr, 0);
    }
    SharingPair(const SharingPair&) = delete;
    SharingPair& operator=(const SharingPair&) = delete;

    [[nodiscard]] int leader() const { return leader_; }
    [[nodiscard]] bool started() const { return started_; }

  private:
    pid_t leader_ = -1;
    bool started_ = false;
};

TEST(RequestFootprintTest, WhatTwoOfItsProcessesShareCountsOnce) {
    using Shared = SharingPair::Shared;
    struct Case {
        const char* name;
        Shared shared;
    };
    const Case cases[] = {
        {"shared anonymous memory both map", Shared::anonymousMapping},
        {"a memfd filled by write that both hold open", Shared::memfdWrittenTo},
    };
    // What two processes forked from the test hold of their own, which a sanitized test's
    // shadow memory makes large: the shared memory comes on top of it.
    const auto read = [](SharingPair::Shared shared, const char* name) {
        const SharingPair pair(shared);
        EXPECT_TRUE(pair.started()) << name;
        host::RequestFootprint request(host::RequestMembership::processGroup(pair.leader()));
        request.findMembers();
        EXPECT_EQ(request.memberCount(), 2u) << name;
        const std::optional<host::FootprintEstimate> estimate = request.estimate();
        EXPECT_EQ(estimate ? estimate->tasks : 0, 2) << name;
        return std::pair{request.footprint().value_or(0), estimate ? estimate->bytes : 0};
    };
    const auto [baseline, baselineEstimate] = read(Shared::nothing, "sharing nothing");
    for (const Case& c : cases) {
        const auto [footprint, estimate] = read(c.shared, c.name);
        EXPECT_GE(footprint, baseline + kBytes) << c.name << ": held";
        EXPECT_LT(footprint, baseline + kBytes + (4u << 20))
            << c.name << ": once, not once per process";
        EXPECT_GE(estimate, baselineEstimate + kBytes) << c.name << ": the estimate grows with it";
    }
}

}  // namespace
