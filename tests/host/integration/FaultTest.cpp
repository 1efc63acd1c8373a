// The real quellin-host with rigged extensions that fail: each fault is reported with its
// reason while the host lives on with the last pictures on show, nothing is written outside
// --out, and a good answer afterwards is shown again. An extension that cannot run at all is an
// error at start-up (status 2); SIGINT, SIGTERM and SIGHUP end the host cleanly, killing a
// running request.

#include <signal.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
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

// Adds nothing to its base but the name of the suite; the scratch folder, the rigged bundle, the
// output folder and the helpers that start a host come from HostRunFixture.
class Faults : public HostRunFixture {};

// Every case runs a host of its own through three requests: a good one with 0.5, the faulty one
// with 1.0 and a good one with 0.75. The value sets the red of the picture, so the colour on show
// tells which request it came from.
TEST_F(Faults, EachFaultIsReportedWithItsReasonAndTheLastPicturesStay) {
    // The expected fields are those the case fixes in advance. The problem is a part of the
    // message for people, or null where the reason and its fields say enough.
    struct Case {
        const char* name;
        json rig;
        json expected;
        const char* problem;
    };
    // The allocation, 64 << 20 or 67,108,864 bytes, is well over the cap of 30,000,000, and the
    // hang meets the limit of one second that the host is started with below. Endless output and
    // an oversized answer end in the same problem.
    const Case cases[] = {
        {"a crash",
         {{"mode", "crash"}},
         {{"reason", "signal"}, {"signal", SIGSEGV}, {"signalName", "SIGSEGV"}},
         nullptr},
        {"a hang", {{"mode", "hang"}}, {{"reason", "timeLimit"}, {"limitSeconds", 1.0}}, nullptr},
        {"64 MB allocated",
         {{"mode", "allocate"}, {"allocateBytes", 64 << 20}},
         {{"reason", "memoryCap"}, {"limitBytes", 30'000'000}},
         nullptr},
        {"garbage", {{"mode", "garbage"}}, {{"reason", "badAnswer"}}, "not JSON"},
        {"a missing picture",
         {{"mode", "missingPicture"}},
         {{"reason", "badAnswer"}},
         "which is missing"},
        {"a picture outside its folder",
         {{"mode", "outsidePicture"}},
         {{"reason", "badAnswer"}},
         "outside the picture folder"},
        {"a non-zero exit",
         {{"mode", "exit"}, {"exitStatus", 3}},
         {{"reason", "exitStatus"}, {"exitStatus", 3}},
         nullptr},
        {"endless output",
         {{"mode", "floodOutput"}},
         {{"reason", "badAnswer"}},
         "bytes on standard output"},
        {"a family not asked for",
         {{"mode", "foreignFamily"}},
         {{"reason", "badAnswer"}},
         "a family that was not asked for"},
        {"a family named as a path out of --out",
         {{"mode", "foreignFamily"}, {"family", "../../victim"}},
         {{"reason", "badAnswer"}},
         "a family that was not asked for"},
        {"a scheme not asked for",
         {{"mode", "foreignScheme"}},
         {{"reason", "badAnswer"}},
         "a scheme that was not asked for"},
        {"a PNG of the wrong size",
         {{"mode", "wrongPictureSize"}},
         {{"reason", "badAnswer"}},
         "pixels, not 158 x 158"},
        {"nesting 400,000 deep",
         {{"mode", "deepNesting"}},
         {{"reason", "badAnswer"}},
         "nests deeper than"},
        {"an answer over the size cap",
         {{"mode", "oversized"}},
         {{"reason", "badAnswer"}},
         "bytes on standard output"},
        {"a date after the year 9999",
         {{"mode", "farDate"}},
         {{"reason", "badAnswer"}},
         "outside the years 1 to 9999"},
    };
    // Everything the test's folder holds besides the output folder, and where a family named
    // "../../victim" would put its picture: a bad answer adds nothing there.
    const fs::path victim = scratch.path().parent_path() / "victim-light.png";
    // Collects paths, not contents, so it notices files added or removed but not files rewritten.
    // The scratch folder is listed one level deep, which keeps pictures inside a subfolder out of
    // the set; the bundle is searched in full, apart from two files by name.
    const auto filesOutsideOut = [&] {
        std::set<std::string> files;
        for (const auto& item : fs::directory_iterator(scratch.path()))
            files.insert(item.path().string());
        for (const auto& item : fs::recursive_directory_iterator(bundle.folder())) {
            if (item.path().filename() != "requests.log" &&
                item.path().filename() != "behaviour.json") {
                files.insert(item.path().string());
            }
        }
        // The path lies outside the scratch folder, so the loops above cannot find it.
        // symlink_status does not follow a link, so even a dangling one left there is counted.
        if (fs::exists(fs::symlink_status(victim))) files.insert(victim.string());
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the fault that the previous case left in the bundle; otherwise the first request
        // would fail and there would be no good pictures to keep.
        bundle.rig(json::object());
        writeSnapshot(0.5);
        // The short limit lets the hang end within a second, but it holds for the good requests of
        // the case too.
        const auto host = startHost(1, {"--time-limit", "1s"});
        ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
        EXPECT_EQ(shownColour().red, redOf(0.5));

        // Taken after the first good answer, so that files which belong to normal running are
        // already counted, and before the fault is rigged.
        const std::set<std::string> before = filesOutsideOut();
        bundle.rig(c.rig);
        // The fault is rigged before the snapshot changes, because the request that follows the
        // change must already meet it. The other way round, request 2 could still succeed.
        writeSnapshot(1.0, 1);
        const auto failed = host->waitFor("requestFailed", {{"request", 2}}, kWait);
        ASSERT_TRUE(failed);
        EXPECT_TRUE(testing_support::includes(*failed, c.expected)) << failed->dump();
        if (c.problem != nullptr) {
            EXPECT_NE((*failed)["problem"].get<std::string>().find(c.problem), std::string::npos)
                << failed->dump();
        }
        // Request 1 has put pictures on show, so there is something to keep. The test of a failed
        // first request below expects false.
        EXPECT_EQ((*failed)["keptPictures"], true);
        // The footprint depends on the moment it is measured, so it cannot stand in the table; it
        // just has to lie above the cap.
        if ((*failed)["reason"] == "memoryCap") {
            EXPECT_GT((*failed)["footprintBytes"].get<std::uint64_t>(), 30'000'000u)
                << "the footprint seen over the cap";
        }
        EXPECT_EQ(shownColour().red, redOf(0.5)) << "the last good pictures stay";
        EXPECT_EQ(filesOutsideOut(), before) << "nothing written outside --out";

        bundle.rig(json::object());
        // 0.75 differs from both earlier values, so its red proves that the picture is new and
        // neither the kept one nor a late one from the failed request.
        writeSnapshot(0.75, 2);
        ASSERT_TRUE(host->waitFor("entryShown", {{"request", 3}}, kWait)) << "the host lives on";
        EXPECT_EQ(shownColour().red, redOf(0.75));
        EXPECT_EQ(host->stop(SIGTERM), 0);
        // The next case starts with no pictures of this one, which might otherwise pass for its
        // own.
        fs::remove_all(out);
    }
}

TEST_F(Faults, TheFailureTellsTheEndOfStandardError) {
    bundle.rig({{"mode", "exit"}, {"exitStatus", 70}});
    const auto host = startHost(1);
    const auto failed = host->waitFor("requestFailed", {{"request", 1}}, kWait);
    ASSERT_TRUE(failed) << host->standardError();
    EXPECT_EQ((*failed)["stderr"], "rigged extension: failing on purpose\n");
    EXPECT_EQ((*failed)["keptPictures"], false) << "nothing was on show yet";
    // The host is watched for 300 ms, as an exit would come shortly after the failure was told.
    // Exit status 70 is an ordinary failure, unlike status 2, which ends the host in a test below.
    EXPECT_FALSE(host->waitForExit(300ms)) << "a failed first request is no reason to stop";
    EXPECT_EQ(host->stop(SIGINT), 0);
}

TEST_F(Faults, AnExtensionThatCannotRunIsAnErrorAtStartUp) {
    const fs::path notExecutable = scratch.write("plain/quellin-widgets", "not a program");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    };
    // The first and last case give the same message: a path that does not exist and a folder that
    // holds no launcher both count as no launcher found.
    const Case cases[] = {
        {"no such launcher",
         {"--extension", (scratch.path() / "none").string()},
         "no extension launcher at"},
        {"not executable", {"--extension", notExecutable.string()}, "is not an executable file"},
        {"no launcher in the folder",
         {"--extension", temporary.string()},
         "no extension launcher at"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{QUELLIN_HOST_PROGRAM, "run", "--out", out.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Nothing here stops the host, so the test relies on it ending by itself with status 2
        // before any request is sent.
        const testing_support::ProcessResult result =
            testing_support::runProcess(arguments, environment());
        EXPECT_EQ(result.exitStatus, 2) << c.name;
        EXPECT_NE(result.standardError.find(c.message), std::string::npos)
            << c.name << ": " << result.standardError;
    }
}

// Status 2 from the extension means that it does not accept the arguments, which a further request
// would not change. The host therefore ends with status 2 as well, where statuses 3 and 70 above
// leave it running.
TEST_F(Faults, AnExtensionThatRefusesTheHostsArgumentsEndsTheHost) {
    bundle.rig({{"mode", "exit"}, {"exitStatus", 2}});
    const auto host = startHost(1);
    EXPECT_EQ(host->waitForExit(kWait), 2);
    EXPECT_NE(host->standardError().find(
                  "the extension refused the request: rigged extension: failing on purpose"),
              std::string::npos)
        << host->standardError();
    // Asked after the exit, so this shows that the failure was still written as an event before
    // the host ended.
    EXPECT_TRUE(host->waitFor("requestFailed", {{"reason", "exitStatus"}, {"exitStatus", 2}}, 1s));
}

TEST_F(Faults, ASignalEndsTheHostCleanlyAndKillsTheRunningRequest) {
    const std::map<int, std::string> names{
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [signal, name] : names) {
        SCOPED_TRACE(signal);
        // The hang keeps request 1 running until the signal arrives, so there is a process to
        // kill.
        bundle.rig({{"mode", "hang"}});
        const auto host = startHost(1);
        ASSERT_TRUE(host->waitFor("requestSent", {{"request", 1}}, kWait)) << host->standardError();
        // Found by its program, in whatever sandbox it runs.
        std::vector<int> children;
        // The event can be told before the launcher shows up in the process table, so the search
        // is repeated for up to 200 times 10 ms, about two seconds.
        for (int i = 0; i < 200 && children.empty(); ++i) {
            std::this_thread::sleep_for(10ms);
            children = testing_support::runningProcessesOf(bundle.launcher().string());
        }
        ASSERT_EQ(children.size(), 1u);
        const int child = children[0];

        EXPECT_EQ(host->stop(signal), 0);
        const auto stop = host->waitFor("stop", json::object(), 1s);
        ASSERT_TRUE(stop);
        EXPECT_EQ((*stop)["reason"], name);
        // Names the request that was cut off, which is the first and only one of this host.
        EXPECT_EQ((*stop)["killedRequest"], 1);
        // Signal 0 delivers nothing and merely asks whether the process exists. A killed process
        // keeps its entry until its parent or init has reaped it, hence the wait of up to two
        // seconds after the host has gone.
        for (int i = 0; i < 200 && kill(child, 0) == 0; ++i) std::this_thread::sleep_for(10ms);
        EXPECT_NE(kill(child, 0), 0) << "the request's process is gone";
        EXPECT_TRUE(fs::is_empty(temporary)) << "the host's picture folders are removed";
    }
}

}  // namespace
