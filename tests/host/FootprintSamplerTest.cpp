// The footprint sampler on real process groups, with no main loop anywhere: it keeps the peak,
// kills a group over the cap by itself, leaves one within the cap alone, and ends its thread at
// once when the leader ends or when it is told to stop, however long its sampling interval.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "host/FootprintSampler.hpp"
#include "support/ChildProcess.hpp"
#include "support/ProcessResources.hpp"
#include "support/ProcessTable.hpp"
#include "support/RiggedBundle.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitWithoutLoop.hpp"

namespace {

using host::FootprintFindings;
using host::FootprintSampler;
using host::RunLimits;
using testing_support::waitWithoutLoopUntil;
using namespace std::chrono_literals;

/// A child that leads a process group of its own, as the runner's children do. The test reaps
/// it; whatever is left of its group is killed and reaped when the value goes away.
class GroupLeader {
  public:
    explicit GroupLeader(std::vector<std::string> arguments) {
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        std::vector<char*> argv = testing_support::nullTerminated(arguments);
        if (posix_spawn(&pid_, argv[0], nullptr, &attributes, argv.data(), environ) != 0) pid_ = 0;
        posix_spawnattr_destroy(&attributes);
    }
    ~GroupLeader() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGKILL);
        if (!status_) waitpid(pid_, nullptr, 0);
    }
    GroupLeader(const GroupLeader&) = delete;
    GroupLeader& operator=(const GroupLeader&) = delete;

    [[nodiscard]] int pid() const { return pid_; }
    /// Reaps the leader once it has ended, waiting up to `timeout`; its wait status, or nothing
    /// while it runs.
    std::optional<int> waitForEnd(std::chrono::milliseconds timeout) {
        waitWithoutLoopUntil(
            [this] {
                int status = 0;
                if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
                return status_.has_value();
            },
            timeout);
        return status_;
    }

  private:
    pid_t pid_ = 0;
    std::optional<int> status_;
};

TEST(FootprintSamplerTest, KillsAGroupOverTheCapByItselfAndKeepsThePeak) {
    testing_support::TemporaryDirectory scratch;
    const testing_support::RiggedBundle bundle(scratch.path() / "bundle");
    bundle.rig({{"mode", "allocate"}, {"allocateBytes", 64 << 20}});
    struct Case {
        const char* name;
        std::filesystem::path program;
    };
    const Case cases[] = {
        {"the leader allocates", bundle.launcher()},
        // The script itself stays small: only the group's sum is over the cap.
        {"the leader's child allocates", bundle.writeWrapperWithoutExec("wrapper")},
    };
    RunLimits limits;
    limits.footprintBytes = 30'000'000;
    for (const Case& c : cases) {
        GroupLeader leader({c.program.string(), "timeline"});
        ASSERT_GT(leader.pid(), 0) << c.name;
        FootprintSampler sampler(host::RequestMembership::processGroup(leader.pid()), limits);
        const std::optional<int> status = leader.waitForEnd(20s);
        ASSERT_TRUE(status) << c.name << ": nothing but the sampler can end it";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << c.name;
        const FootprintFindings findings = sampler.stop();
        EXPECT_TRUE(findings.killedOverCap) << c.name;
        ASSERT_TRUE(findings.peakBytes) << c.name;
        EXPECT_GT(*findings.peakBytes, limits.footprintBytes) << c.name;
        const int group = leader.pid();
        EXPECT_TRUE(waitWithoutLoopUntil(
            [&] { return testing_support::runningProcessesInGroup(group).empty(); }, 2s))
            << c.name << ": the whole group is killed";
    }
}

TEST(FootprintSamplerTest, KeepsThePeakOfAGroupWithinTheCapAndLeavesItAlone) {
    GroupLeader leader({"/bin/sh", "-c", "sleep 0.3"});
    ASSERT_GT(leader.pid(), 0);
    FootprintSampler sampler(host::RequestMembership::processGroup(leader.pid()), RunLimits{});
    const std::optional<int> status = leader.waitForEnd(10s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "it ended on its own";
    const FootprintFindings findings = sampler.stop();
    EXPECT_FALSE(findings.killedOverCap);
    ASSERT_TRUE(findings.peakBytes) << "read while it ran";
    EXPECT_GT(*findings.peakBytes, 0u);
    EXPECT_LT(*findings.peakBytes, host::kDefaultFootprintBytes);
    EXPECT_EQ(sampler.stop().peakBytes, findings.peakBytes) << "a second stop returns the same";
}

/// With a sampling interval far longer than the test waits, only a wake-up ends the thread in
/// time: the leader's end, or the request to stop.
TEST(FootprintSamplerTest, EndsItsThreadAtOnceWhenTheLeaderEndsOrWhenToldToStop) {
    RunLimits limits;
    limits.samplingInterval = 30s;
    struct Case {
        const char* name;
        const char* script;
        bool leaderEnds;
    };
    const Case cases[] = {
        {"the leader ends", "exit 0", true},
        {"stopping is asked for", "exec sleep 30", false},
    };
    for (const Case& c : cases) {
        const std::size_t threadsBefore = testing_support::threadCount();
        const std::size_t descriptorsBefore = testing_support::openDescriptorCount();
        {
            GroupLeader leader({"/bin/sh", "-c", c.script});
            ASSERT_GT(leader.pid(), 0) << c.name;
            FootprintSampler sampler(host::RequestMembership::processGroup(leader.pid()), limits);
            if (c.leaderEnds) {
                ASSERT_TRUE(leader.waitForEnd(10s)) << c.name;
                // Nobody has asked it to stop yet.
                EXPECT_TRUE(waitWithoutLoopUntil(
                    [&] { return testing_support::threadCount() == threadsBefore; }, 10s))
                    << c.name << ": the thread ends with the leader";
            } else {
                EXPECT_EQ(testing_support::threadCount(), threadsBefore + 1)
                    << c.name << ": the sampler's thread";
            }
            const auto stopping = std::chrono::steady_clock::now();
            const FootprintFindings findings = sampler.stop();
            EXPECT_LT(std::chrono::steady_clock::now() - stopping, 10s)
                << c.name << ": woken, not left to its interval";
            EXPECT_EQ(testing_support::threadCount(), threadsBefore) << c.name;
            EXPECT_FALSE(findings.peakBytes)
                << c.name << ": no interval passed, so nothing was read";
            EXPECT_FALSE(findings.killedOverCap) << c.name;
            if (!c.leaderEnds) {
                EXPECT_TRUE(testing_support::isRunning(leader.pid()))
                    << c.name << ": stopping never kills the group";
            }
        }
        EXPECT_EQ(testing_support::openDescriptorCount(), descriptorsBefore)
            << c.name << ": the descriptors are closed";
    }
}

TEST(FootprintSamplerTest, ALeaderThatCannotBeWatchedStartsNoThread) {
    const std::size_t threadsBefore = testing_support::threadCount();
    GroupLeader leader({"/bin/sh", "-c", "exit 0"});
    ASSERT_TRUE(leader.waitForEnd(10s));  // reaped: its id now names no process
    FootprintSampler sampler(host::RequestMembership::processGroup(leader.pid()), RunLimits{});
    EXPECT_EQ(testing_support::threadCount(), threadsBefore);
    const FootprintFindings findings = sampler.stop();
    EXPECT_FALSE(findings.peakBytes);
    EXPECT_FALSE(findings.killedOverCap);
}

}  // namespace
