// The extension runner on a real GLib main loop with real child processes: what it captures,
// and every way a run can end (exit status, signal, the footprint cap, the time limit, too
// much output, a program that cannot start), each reported once and never blocking the loop;
// and the footprint cap, which holds while the loop is held up.

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <optional>
#include <thread>

#include "host/ExtensionRunner.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/ProcessResources.hpp"
#include "support/ProcessTable.hpp"
#include "support/RiggedBundle.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitWithoutLoop.hpp"

namespace {

using host::ExtensionRunner;
using host::RunLimits;
using host::RunOutcome;
using Ending = RunOutcome::Ending;
using namespace std::chrono_literals;
using testing_support::runMainLoopUntil;
using testing_support::waitWithoutLoopUntil;

/// Runs one request to its end on the main loop.
std::optional<RunOutcome> runToEnd(ExtensionRunner& runner,
                                   const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds timeout = 20s) {
    std::optional<RunOutcome> outcome;
    // Counted apart from the outcome, because a second call would overwrite the first one's
    // outcome unseen.
    int calls = 0;
    EXPECT_TRUE(runner.start(arguments, [&](RunOutcome ended) {
        ++calls;
        outcome = std::move(ended);
    }));
    runMainLoopUntil([&] { return outcome.has_value(); }, timeout);
    // Turns the loop a little longer after the end, so that a second call of the completion has
    // the chance to show up.
    testing_support::runMainLoopFor(20ms);
    // Allows zero as well: after a timeout the outcome is empty, and the caller's own assertion
    // reports that.
    EXPECT_LE(calls, 1) << "the completion is called once";
    EXPECT_FALSE(runner.isRunning());
    return outcome;
}

// The runner is built directly in the caller's variable, so returning it by value neither copies
// nor moves it.
ExtensionRunner shell(RunLimits limits = {}) {
    return ExtensionRunner("/bin/sh", limits);
}

TEST(ExtensionRunnerTest, CapturesTheAnswerAndHowItEnded) {
    struct Case {
        const char* name;
        const char* script;
        Ending ending;
        int exitStatus;
        const char* output;
        const char* error;
    };
    // A status other than 0 is still the ending "exited", with whatever was printed kept on both
    // streams; succeeded() is what tells 0 from the rest.
    const Case cases[] = {
        {"success", "printf '{\"entries\":[]}'", Ending::exited, 0, R"({"entries":[]})", ""},
        {"an exit status", "echo partial; echo 'cannot read' >&2; exit 3", Ending::exited, 3,
         "partial\n", "cannot read\n"},
        {"a bad-argument status", "exit 2", Ending::exited, 2, "", ""},
    };
    for (const Case& c : cases) {
        ExtensionRunner runner = shell();
        const std::optional<RunOutcome> outcome = runToEnd(runner, {"-c", c.script});
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_EQ(outcome->ending, c.ending) << c.name;
        EXPECT_EQ(outcome->exitStatus, c.exitStatus) << c.name;
        EXPECT_EQ(outcome->standardOutput, c.output) << c.name;
        EXPECT_EQ(outcome->standardError, c.error) << c.name;
        EXPECT_EQ(outcome->succeeded(), c.exitStatus == 0) << c.name;
    }
}

TEST(ExtensionRunnerTest, ReportsTheSignalThatEndedIt) {
    ExtensionRunner runner = shell();
    // $$ is the shell's own process, so the child the runner watches dies of the signal itself and
    // does not pass on a status for some other process.
    const std::optional<RunOutcome> outcome = runToEnd(runner, {"-c", "kill -SEGV $$"});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->ending, Ending::signalled);
    EXPECT_EQ(outcome->signal, SIGSEGV);
    EXPECT_FALSE(outcome->succeeded());
}

TEST(ExtensionRunnerTest, KillsARunOverTheTimeLimit) {
    RunLimits limits;
    limits.time = 300ms;
    ExtensionRunner runner = shell(limits);
    const auto started = std::chrono::steady_clock::now();
    // With exec, sleep takes the shell's place, so the process that is killed is the one that
    // waits.
    const std::optional<RunOutcome> outcome = runToEnd(runner, {"-c", "exec sleep 30"});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->ending, Ending::timeLimit);
    // The lower bound catches a kill that comes too early. The 10 seconds below lie under the 30
    // of the sleep, so a child that was merely waited for would fail it.
    EXPECT_GE(outcome->elapsed, 300ms);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "killed, not waited for";
}

TEST(ExtensionRunnerTest, KillsARunOverTheFootprintCapAndSaysHowMuchItHad) {
    testing_support::TemporaryDirectory scratch;
    const testing_support::RiggedBundle bundle(scratch.path() / "bundle");
    // 64 << 20 is 67,108,864 bytes, more than twice the cap set below, so the measured peak has
    // room to pass it clearly.
    bundle.rig({{"mode", "allocate"}, {"allocateBytes", 64 << 20}});
    RunLimits limits;
    limits.footprintBytes = 30'000'000;
    limits.time = 15s;  // the cap, not the time limit, must end it
    ExtensionRunner runner(bundle.launcher(), limits);
    const std::optional<RunOutcome> outcome = runToEnd(runner, {"timeline"});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->ending, Ending::memoryCap);
    // An assertion and not an expectation, since the next line reads the value and an empty
    // optional has none.
    ASSERT_TRUE(outcome->peakFootprintBytes);
    EXPECT_GT(*outcome->peakFootprintBytes, 30'000'000u);
    EXPECT_LT(outcome->elapsed, 5s);
}

TEST(ExtensionRunnerTest, MeasuresTheFootprintOfARunWithinTheCap) {
    ExtensionRunner runner = shell();
    // The sleep keeps the child alive long enough to be measured; a bare echo could be over before
    // the first reading.
    const std::optional<RunOutcome> outcome = runToEnd(runner, {"-c", "sleep 0.2; echo done"});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->succeeded());
    ASSERT_TRUE(outcome->peakFootprintBytes) << "read at least once while it ran";
    EXPECT_GT(*outcome->peakFootprintBytes, 0u);
    EXPECT_LT(*outcome->peakFootprintBytes, 30'000'000u);
}

/// The calling thread holds the loop up, as a window drawing for seconds would: only what does
/// not wait for the loop can end the request before the loop runs again.
TEST(ExtensionRunnerTest, TheFootprintCapHoldsWhileTheMainLoopIsHeldUp) {
    testing_support::TemporaryDirectory scratch;
    const testing_support::RiggedBundle bundle(scratch.path() / "bundle");
    bundle.rig({{"mode", "allocate"}, {"allocateBytes", 64 << 20}});
    struct Case {
        const char* name;
        std::filesystem::path program;
    };
    // In the second case the memory belongs to a child of the process the runner started, so
    // measuring that process alone would miss it.
    const Case cases[] = {
        {"the launcher allocates", bundle.launcher()},
        {"the launcher script's child allocates", bundle.writeWrapperWithoutExec("wrapper")},
    };
    for (const Case& c : cases) {
        RunLimits limits;
        limits.footprintBytes = 30'000'000;
        limits.time = 15s;  // the cap, not the time limit, must end it
        ExtensionRunner runner(c.program, limits);
        std::optional<RunOutcome> outcome;
        ASSERT_TRUE(runner.start({"timeline"}, [&](RunOutcome ended) {
            outcome = std::move(ended);
        })) << c.name;
        // The number of the started process also names its process group, which is how the test
        // finds the children as well.
        const int group = runner.processId();
        ASSERT_GT(group, 0) << c.name;
        // Waits without turning the loop, so the kill has to come from the run's own footprint
        // thread.
        EXPECT_TRUE(waitWithoutLoopUntil(
            [&] { return testing_support::runningProcessesInGroup(group).empty(); }, 10s))
            << c.name << ": killed while the loop was held up";
        // The processes are gone by now, but the completion has to wait for the loop; the next
        // step lets it run and the outcome arrives.
        EXPECT_FALSE(outcome) << c.name << ": reported from the loop only";
        ASSERT_TRUE(runMainLoopUntil([&] { return outcome.has_value(); }, 10s)) << c.name;
        EXPECT_EQ(outcome->ending, Ending::memoryCap) << c.name;
        ASSERT_TRUE(outcome->peakFootprintBytes) << c.name;
        EXPECT_GT(*outcome->peakFootprintBytes, limits.footprintBytes) << c.name;
    }
}

TEST(ExtensionRunnerTest, ARunWithinTheCapIsMeasuredWhileTheMainLoopIsHeldUp) {
    ExtensionRunner runner = shell();
    std::optional<RunOutcome> outcome;
    ASSERT_TRUE(runner.start({"-c", "sleep 0.3; echo done"},
                             [&](RunOutcome ended) { outcome = std::move(ended); }));
    // Taken right after start(), while the run is in progress; the wait below needs it to see the
    // child end.
    const int pid = runner.processId();
    ASSERT_GT(pid, 0);
    // It starts, runs and ends while the loop is held up.
    ASSERT_TRUE(waitWithoutLoopUntil([&] { return !testing_support::isRunning(pid); }, 10s));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome.has_value(); }, 10s));
    EXPECT_TRUE(outcome->succeeded());
    // The text was written while nobody served the loop. It waits in the pipe after the child's
    // end and must still be read before the run is reported.
    EXPECT_EQ(outcome->standardOutput, "done\n");
    ASSERT_TRUE(outcome->peakFootprintBytes) << "read while the loop was held up";
    EXPECT_GT(*outcome->peakFootprintBytes, 0u);
    EXPECT_LT(*outcome->peakFootprintBytes, 30'000'000u);
}

/// With a sampling interval far longer than the test waits, a run's footprint thread must be
/// woken to end in time; whichever way the run ends, it gives back its thread and descriptors.
TEST(ExtensionRunnerTest, EndingARunEndsItsFootprintThreadAndClosesItsDescriptors) {
    RunLimits limits;
    // Three times the 10 seconds allowed below: a thread that slept through its interval would
    // fail those bounds.
    limits.samplingInterval = 30s;
    {
        // GLib starts a thread of its own for the first child it watches, and keeps it.
        ExtensionRunner warmUp = shell(limits);
        ASSERT_TRUE(runToEnd(warmUp, {"-c", "true"}));
    }
    enum class Stop { childEnds, abandon, destroyRunner };
    struct Case {
        const char* name;
        Stop stop;
    };
    const Case cases[] = {
        {"the child ends", Stop::childEnds},
        {"the run is abandoned", Stop::abandon},
        {"the runner is destroyed", Stop::destroyRunner},
    };
    for (const Case& c : cases) {
        // Both counts are taken before the runner exists, so whatever the run opens or starts must
        // be given back to reach them again.
        const std::size_t threadsBefore = testing_support::threadCount();
        const std::size_t descriptorsBefore = testing_support::openDescriptorCount();
        // Held in an optional so that one of the cases can destroy the runner in the middle of a
        // run.
        std::optional<ExtensionRunner> runner;
        runner.emplace("/bin/sh", limits);
        std::optional<RunOutcome> outcome;
        // For the two cases where the host stops the run, the child must not be able to end by
        // itself within the test's waits.
        const char* script = c.stop == Stop::childEnds ? "sleep 0.2" : "exec sleep 30";
        ASSERT_TRUE(runner->start({"-c", script}, [&](RunOutcome ended) {
            outcome = std::move(ended);
        })) << c.name;
        // Has to be read before the run is stopped: in the last case there is no runner left to
        // ask.
        const int pid = runner->processId();
        EXPECT_EQ(testing_support::threadCount(), threadsBefore + 1)
            << c.name << ": the run's footprint thread";
        const auto stopping = std::chrono::steady_clock::now();
        switch (c.stop) {
            case Stop::childEnds:
                ASSERT_TRUE(runMainLoopUntil([&] { return outcome.has_value(); }, 10s)) << c.name;
                EXPECT_TRUE(outcome->succeeded()) << c.name;
                break;
            case Stop::abandon:
                runner->abandon();
                break;
            case Stop::destroyRunner:
                runner.reset();
                break;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, 10s)
            << c.name << ": woken, not left to its interval";
        // Compared before the loop turns again, so for abandon() and the destructor the thread
        // must have ended inside the call itself.
        EXPECT_EQ(testing_support::threadCount(), threadsBefore)
            << c.name << ": ended before the call returned";
        // Turns the loop while it waits, since it is through the loop that the host learns of its
        // child's end.
        EXPECT_TRUE(runMainLoopUntil([&] { return !testing_support::isRunning(pid); }, 5s))
            << c.name;
        // The pipes close once the loop has seen the cancelled reads.
        EXPECT_TRUE(runMainLoopUntil(
            [&] { return testing_support::openDescriptorCount() == descriptorsBefore; }, 5s))
            << c.name << ": " << testing_support::openDescriptorCount() << " descriptors open, "
            << descriptorsBefore << " before";
        // The loop has run since the stop, so a late report would have arrived by now.
        if (c.stop != Stop::childEnds) {
            EXPECT_FALSE(outcome) << c.name << ": a run the host stopped is never reported";
        }
    }
}

TEST(ExtensionRunnerTest, StopsReadingAnAnswerThatNeverEnds) {
    RunLimits limits;
    // 1 << 20 is 1,048,576 bytes. The limit is noticed after a chunk has been added, so with a
    // chunk of 65,536 bytes the text may grow to 1,114,112.
    limits.outputBytes = 1 << 20;
    ExtensionRunner runner = shell(limits);
    const std::optional<RunOutcome> outcome = runToEnd(runner, {"-c", "exec yes"});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->ending, Ending::outputTooLarge);
    EXPECT_LE(outcome->standardOutput.size(), (1u << 20) + (64u << 10))
        << "at most one chunk past the limit";
}

TEST(ExtensionRunnerTest, KeepsOnlyTheEndOfALongStandardError) {
    ExtensionRunner runner = shell();
    // The lines line0 to line1999 make 16,890 bytes, and "last" with its line end brings that to
    // 16,895.
    const std::optional<RunOutcome> outcome = runToEnd(
        runner,
        {"-c", "i=0; while [ $i -lt 2000 ]; do echo line$i >&2; i=$((i+1)); done; echo last >&2"});
    ASSERT_TRUE(outcome);
    EXPECT_LE(outcome->standardError.size(), ExtensionRunner::kKeptErrorBytes);
    // Shows which end was kept: the newest lines are there, whole and in order.
    EXPECT_TRUE(outcome->standardError.ends_with("line1999\nlast\n"));
}

TEST(ExtensionRunnerTest, AProgramThatCannotStartIsReportedFromTheLoop) {
    testing_support::TemporaryDirectory scratch;
    const auto notExecutable = scratch.write("quellin-widgets", "#!/bin/sh\n");
    struct Case {
        const char* name;
        std::filesystem::path program;
    };
    // Two different failures: no file at all, and a file that is there but may not be run.
    const Case cases[] = {{"missing", scratch.path() / "none"}, {"not executable", notExecutable}};
    for (const Case& c : cases) {
        ExtensionRunner runner(c.program, {});
        bool called = false;
        std::optional<RunOutcome> outcome;
        // start() accepts the request although the program cannot run; the failure reaches the
        // caller through the completion, like the other endings.
        ASSERT_TRUE(runner.start({"timeline"}, [&](RunOutcome ended) {
            called = true;
            outcome = std::move(ended);
        }));
        EXPECT_FALSE(called) << c.name << ": never from inside start()";
        ASSERT_TRUE(runMainLoopUntil([&] { return called; }, 5s)) << c.name;
        EXPECT_EQ(outcome->ending, Ending::cannotStart) << c.name;
        EXPECT_FALSE(outcome->startError.empty()) << c.name;
    }
}

TEST(ExtensionRunnerTest, RunsOneRequestAtATime) {
    ExtensionRunner runner = shell();
    int ended = 0;
    ASSERT_TRUE(runner.start({"-c", "sleep 0.1"}, [&](RunOutcome) { ++ended; }));
    EXPECT_TRUE(runner.isRunning());
    // A refused request returns false at once and leaves the run in progress alone.
    EXPECT_FALSE(runner.start({"-c", "true"}, [&](RunOutcome) { ++ended; }));
    ASSERT_TRUE(runMainLoopUntil([&] { return ended == 1; }, 5s));
    // The completion may start the next run at once.
    bool second = false;
    // Starts without another turn of the loop, so the runner must be free again by the time the
    // first completion has run.
    ASSERT_TRUE(runner.start({"-c", "true"}, [&](RunOutcome) { second = true; }));
    EXPECT_TRUE(runMainLoopUntil([&] { return second; }, 5s));
}

TEST(ExtensionRunnerTest, TheChildDoesNotInheritTheHostsIgnoredSIGPIPE) {
    // An ignored signal stays ignored across fork and exec, unlike a handler, so the child would
    // inherit this unless the runner resets it.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // as the host program does
    ExtensionRunner runner = shell();
    const std::optional<RunOutcome> outcome =
        runToEnd(runner, {"-c", "exec grep SigIgn /proc/self/status"});
    // Put back before the assertions, because a failing one returns from the test and would leave
    // the whole process ignoring the signal.
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->standardOutput.starts_with("SigIgn:")) << outcome->standardOutput;
    // Skips the 7 characters of "SigIgn:"; the tab after them is skipped by stoull, and the mask
    // is hexadecimal.
    const unsigned long long ignored = std::stoull(outcome->standardOutput.substr(7), nullptr, 16);
    // Signal n has bit n - 1 in the mask. SIGPIPE is 13, so the bit is 12 and the value tested
    // 0x1000.
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << outcome->standardOutput;
}

TEST(ExtensionRunnerTest, AnAbandonedRunIsKilledAndNeverReported) {
    ExtensionRunner runner = shell();
    bool called = false;
    ASSERT_TRUE(runner.start({"-c", "exec sleep 30"}, [&](RunOutcome) { called = true; }));
    testing_support::runMainLoopFor(50ms);
    const int pid = runner.processId();
    ASSERT_GT(pid, 0);
    runner.abandon();
    EXPECT_FALSE(runner.isRunning());
    // Signal 0 sends nothing and just asks whether the process exists. A dead child that nobody
    // has reaped still exists in this sense, so the loop must go on turning until it is reaped.
    testing_support::runMainLoopUntil([&] { return kill(pid, 0) != 0; }, 5s);
    EXPECT_NE(kill(pid, 0), 0) << "the child is gone (killed and reaped)";
    EXPECT_FALSE(called);
}

/// A launcher started through a script without `exec`: the script is the child, the rigged
/// extension its own child. Whatever ends the request ends both.
TEST(ExtensionRunnerTest, TheLimitsKillTheWholeProcessGroupOfARequest) {
    struct Case {
        const char* name;
        nlohmann::json rig;
        Ending ending;
    };
    const Case cases[] = {
        {"a hang past the time limit", {{"mode", "hang"}}, Ending::timeLimit},
        // The script itself stays small: only the group's sum is over the cap.
        {"64 MB allocated by the script's child",
         {{"mode", "allocate"}, {"allocateBytes", 64 << 20}},
         Ending::memoryCap},
    };
    for (const Case& c : cases) {
        testing_support::TemporaryDirectory scratch;
        const testing_support::RiggedBundle bundle(scratch.path() / "bundle");
        bundle.rig(c.rig);
        RunLimits limits;
        // The hang gets a short limit to run into. The allocation gets a long one, so that the
        // default footprint cap is reached first.
        limits.time = c.ending == Ending::timeLimit ? 500ms : 15s;
        ExtensionRunner runner(bundle.writeWrapperWithoutExec("wrapper"), limits);
        std::optional<RunOutcome> outcome;
        ASSERT_TRUE(runner.start({"timeline"}, [&](RunOutcome ended) {
            outcome = std::move(ended);
        })) << c.name;
        const int group = runner.processId();
        ASSERT_TRUE(runMainLoopUntil([&] { return outcome.has_value(); }, 20s)) << c.name;
        EXPECT_EQ(outcome->ending, c.ending) << c.name;
        // The rigged extension leaves a record of its run, and that is where its process number
        // comes from: the runner knows the script's alone.
        ASSERT_EQ(bundle.runs().size(), 1u) << c.name;
        const int extension = bundle.runs()[0].pid;
        EXPECT_NE(extension, group) << c.name << ": the extension runs as the script's child";
        // Waits up to 200 × 10 ms = 2 seconds. The extension is the script's child and not the
        // host's, so the loop has no part in its end.
        for (int i = 0; i < 200 && testing_support::isRunning(extension); ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(testing_support::isRunning(extension))
            << c.name << ": the script's child is gone";
        // Covers the script too, and anything else that was started in the group.
        EXPECT_EQ(testing_support::runningProcessesInGroup(group), std::vector<int>{}) << c.name;
    }
}

TEST(ExtensionRunnerTest, AnAbandonedRunTakesItsWholeGroupWithIt) {
    testing_support::TemporaryDirectory scratch;
    const testing_support::RiggedBundle bundle(scratch.path() / "bundle");
    bundle.rig({{"mode", "hang"}});
    ExtensionRunner runner(bundle.writeWrapperWithoutExec("wrapper"), {});
    ASSERT_TRUE(runner.start({"timeline"}, [](RunOutcome) {}));
    const int group = runner.processId();
    // Waits until the extension has recorded itself. Abandoning earlier could hit the script
    // before it had a child, and the test would show nothing about the group.
    runMainLoopUntil([&] { return !bundle.runs().empty(); }, 5s);
    ASSERT_EQ(bundle.runs().size(), 1u);
    runner.abandon();
    // The record outlives the process, so the number can still be read after the run was
    // abandoned.
    const int extension = bundle.runs()[0].pid;
    for (int i = 0; i < 200 && testing_support::isRunning(extension); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(testing_support::isRunning(extension));
    EXPECT_EQ(testing_support::runningProcessesInGroup(group), std::vector<int>{});
}

/// The main loop is busy when the child ends and the time limit passes: both are waiting when
/// it looks again, and the child, which ended first, is reported by its exit.
TEST(ExtensionRunnerTest, AChildThatEndedBeforeTheTimeLimitIsReportedByItsExit) {
    RunLimits limits;
    limits.time = 100ms;
    // Repeated because the order in which two waiting events are handled could come out right once
    // by luck.
    for (int round = 0; round < 5; ++round) {
        ExtensionRunner runner = shell(limits);
        std::optional<RunOutcome> outcome;
        ASSERT_TRUE(runner.start({"-c", "echo answered"},
                                 [&](RunOutcome ended) { outcome = std::move(ended); }));
        // The child needs a moment to print and exit, then the 100 ms limit passes; after 400 ms
        // both events are waiting before the loop first looks.
        std::this_thread::sleep_for(400ms);  // the loop is held up past the limit
        ASSERT_TRUE(runMainLoopUntil([&] { return outcome.has_value(); }, 10s))
            << "round " << round;
        EXPECT_EQ(outcome->ending, Ending::exited) << "round " << round;
        EXPECT_TRUE(outcome->succeeded()) << "round " << round;
        // The output was also still unread when the loop came back, so it must be complete in the
        // report and not cut off by the expired limit.
        EXPECT_EQ(outcome->standardOutput, "answered\n") << "round " << round;
    }
}

}  // namespace
