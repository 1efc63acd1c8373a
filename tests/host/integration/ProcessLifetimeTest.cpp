// The real quellin-host and the processes around it: a reader of its events that stops reading
// holds nothing up, the host's own death takes its request with it, and numbers it cannot work
// with are refused before it starts anything.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "support/ChildProcess.hpp"
#include "support/HostRunFixture.hpp"
#include "support/ProcessTable.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::HostRunFixture;
using testing_support::redOf;
using namespace std::chrono_literals;

class ProcessLifetime : public HostRunFixture {
  protected:
    /// Waits until the small light picture on show has the colour of `progress`.
    [[nodiscard]] bool waitForShownProgress(double progress,
                                            std::chrono::milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (shownColour().red == redOf(progress)) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
};

/// The host's standard output is a pipe of one page that nobody reads: the host goes on
/// following the snapshot file long after the pipe is full, and SIGTERM still ends it at once.
TEST_F(ProcessLifetime, AStalledEventReaderHoldsNothingUp) {
    writeSnapshot(0.125);
    int events[2];
    ASSERT_EQ(pipe2(events, O_CLOEXEC), 0);
    fcntl(events[1], F_SETPIPE_SZ, 4096);
    const int pipeBytes = fcntl(events[1], F_GETPIPE_SZ);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, events[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
    std::vector<std::string> arguments{
        QUELLIN_HOST_PROGRAM,     "run",      "--out",       out.string(), "--extension",
        bundle.folder().string(), "--family", "systemSmall", "--scale",    "1"};
    std::vector<std::string> environment = testing_support::environmentWith(this->environment());
    std::vector<char*> argv = testing_support::nullTerminated(arguments);
    std::vector<char*> envp = testing_support::nullTerminated(environment);
    pid_t host = -1;
    ASSERT_EQ(posix_spawn(&host, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(events[1]);
    close(devNull);

    ASSERT_TRUE(waitForShownProgress(0.125, kWait));
    // Each round tells four events or more (file change, request, answer, entry), a kilobyte
    // or more: the pipe is full after the first few.
    for (int round = 1; round <= 7; ++round) {
        const double progress = 0.125 * (round + 1);
        writeSnapshot(progress, round);
        EXPECT_TRUE(waitForShownProgress(progress, kWait))
            << "round " << round << ": the picture follows the file";
    }
    int waiting = 0;
    ioctl(events[0], FIONREAD, &waiting);
    // Lines are written whole, so the last few hundred bytes of the pipe may stay free.
    EXPECT_GE(waiting, pipeBytes - 1024) << "the reader's pipe is full";

    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(host, SIGTERM), 0);
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - signalled < 5s) {
        ended = waitpid(host, &status, WNOHANG) == host;
        if (!ended) std::this_thread::sleep_for(5ms);
    }
    if (!ended) {
        kill(host, SIGKILL);
        waitpid(host, &status, 0);
    }
    ASSERT_TRUE(ended) << "SIGTERM ends the host";
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 1s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::is_empty(temporary)) << "the host's scratch folder is removed";
    close(events[0]);
}

TEST_F(ProcessLifetime, TheHostsDeathTakesItsRequestWithIt) {
    bundle.rig({{"mode", "hang"}});
    const auto host = startHost(1);
    ASSERT_TRUE(host->waitFor("requestSent", {{"request", 1}}, kWait)) << host->standardError();
    std::vector<int> children;
    for (int i = 0; i < 200 && children.empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        children = testing_support::runningProcessesOf(bundle.launcher().string());
    }
    ASSERT_EQ(children.size(), 1u);
    const int child = children[0];

    EXPECT_EQ(host->stop(SIGKILL), 128 + SIGKILL);
    for (int i = 0; i < 300 && testing_support::isRunning(child); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(testing_support::isRunning(child)) << "the request's process died with the host";
}

TEST_F(ProcessLifetime, NumbersTheHostCannotWorkWithAreRefusedByName) {
    struct Case {
        const char* option;
        const char* value;
    };
    const Case cases[] = {
        {"--speed", "nan"},         {"--speed", "0"},          {"--speed", "2000000"},
        {"--time-limit", "0.0001"}, {"--time-limit", "11min"}, {"--memory-limit", "1000"},
    };
    for (const Case& c : cases) {
        const testing_support::ProcessResult result = testing_support::runProcess(
            {QUELLIN_HOST_PROGRAM, "run", "--out", out.string(), "--extension",
             bundle.folder().string(), c.option, c.value},
            environment());
        EXPECT_EQ(result.exitStatus, 2) << c.option << " " << c.value;
        EXPECT_NE(result.standardError.find(c.option), std::string::npos)
            << c.option << " " << c.value << ": " << result.standardError;
        EXPECT_EQ(result.standardOutput.find("requestSent"), std::string::npos)
            << c.option << " " << c.value << ": no request was made";
    }
}

}  // namespace
