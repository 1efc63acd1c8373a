// The extension runner in each sandbox this machine can make, on a real GLib main loop with the
// real bwrap and the platform's launcher: what bubblewrap's view holds (seen by a shell inside
// it), that a request answers in every sandbox, and that a sandbox that cannot be set up or was
// not confirmed ends the request as unable to start, with the reason, never as an answer.

#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <optional>
#include <sstream>

#include "host/ExtensionBundle.hpp"
#include "host/ExtensionRunner.hpp"
#include "host/ExtensionSandbox.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/RiggedBundle.hpp"
#include "support/SandboxSupport.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using host::ExtensionRunner;
using host::RunLimits;
using host::RunOutcome;
using host::sandbox::SandboxKind;
using host::sandbox::SandboxPolicy;
using Ending = RunOutcome::Ending;
using namespace std::chrono_literals;

std::optional<RunOutcome> runToEnd(ExtensionRunner& runner,
                                   const std::vector<std::string>& arguments,
                                   const SandboxPolicy& policy) {
    // Stays empty if the run has not ended within 20 seconds, so callers assert on it before they
    // look inside.
    std::optional<RunOutcome> outcome;
    EXPECT_TRUE(runner.start(
        arguments, [&](RunOutcome ended) { outcome = std::move(ended); }, policy));
    testing_support::runMainLoopUntil([&] { return outcome.has_value(); }, 20s);
    return outcome;
}

/// "name=value" lines of a text, as the shell in the sandbox prints them.
std::map<std::string, std::string> linesOf(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign, so a value may hold more of them. Lines without one are
        // skipped, and a name told twice keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

class ExtensionRunnerSandboxTest : public ::testing::Test {
  protected:
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    testing_support::TemporaryDirectory scratch;
    fs::path bundleFolder = scratch.path() / "bundle";
    fs::path container = scratch.path() / "data" / "group-containers" / "group.x";
    fs::path pictures = scratch.path() / "pictures";

    void SetUp() override {
        fs::create_directories(container);
        fs::create_directories(pictures);
        testing_support::replaceFileAtomically(container / "WidgetSnapshot.json", "{}");
        testing_support::replaceFileAtomically(bundleFolder / "Info.plist", "<plist/>");
    }

    // Each call makes a fresh policy, so a test can change one path or add variables without
    // touching another's. The default of 8 << 20 is 8,388,608 bytes.
    [[nodiscard]] SandboxPolicy policy(std::uint64_t scratchBytes = 8 << 20) const {
        SandboxPolicy made;
        made.system = host::sandbox::systemPaths(std::nullopt);
        made.bundle = bundleFolder;
        made.container = container;
        made.pictures = pictures;
        made.environment = {{"LANG", "C.UTF-8"},
                            {"XDG_DATA_HOME", (scratch.path() / "data").string()}};
        made.scratchBytes = scratchBytes;
        made.tasks = 64;
        return made;
    }
};

TEST_F(ExtensionRunnerSandboxTest, BubblewrapsViewHoldsThePolicyAndNothingElse) {
    if (auto why = testing_support::whySandboxCannotRun(SandboxKind::bubblewrap))
        GTEST_SKIP() << "bubblewrap: " << *why;
    // yes() turns a command's exit status into a word and hides its error text, so a refused touch
    // reads as "no" and does not stop the script. The command substitutions stand unquoted on
    // purpose of the format: the shell splits them into words and echo joins these with single
    // spaces, which removes the blank that tr leaves at the end. The first two lines of
    // /proc/net/dev are headings, hence tail from the third. PWD, SHLVL and _ are filtered out
    // because a shell sets them itself.
    const std::string script = R"(
        yes() { if "$@" 2>/dev/null; then echo yes; else echo no; fi; }
        echo bundleReadable=$(yes test -r "$BUNDLE/Info.plist")
        echo bundleWritable=$(yes touch "$BUNDLE/made")
        echo containerReadable=$(yes test -r "$CONTAINER/WidgetSnapshot.json")
        echo containerWritable=$(yes touch "$CONTAINER/made")
        echo picturesWritable=$(yes touch "$PICTURES/made")
        echo rootWritable=$(yes touch /made)
        echo devWritable=$(yes touch /dev/made)
        echo tmpWritable=$(yes touch /tmp/made)
        echo passwd=$(yes test -e /etc/passwd)
        echo outside=$(yes test -e "$SCRATCH/outside")
        echo devices=$(ls /dev | tr '\n' ' ')
        echo tmpBytes=$(df -B1 --output=size /tmp | tail -1 | tr -d ' ')
        echo shmBytes=$(df -B1 --output=size /dev/shm | tail -1 | tr -d ' ')
        echo firstProcess=$(cat /proc/1/comm)
        echo interfaces=$(tail -n +3 /proc/net/dev | cut -d: -f1 | tr -d ' ' | tr '\n' ' ')
        echo variables=$(env | cut -d= -f1 | grep -v -e '^PWD$' -e '^SHLVL$' -e '^_$' | sort | tr '\n' ' ')
    )";
    // The file has to exist on the host: otherwise a "no" for it would show that it is missing,
    // not that the sandbox hides it.
    scratch.write("outside", "not in the view");
    SandboxPolicy made = policy();
    // The script learns the host's paths through these variables, which is why their names turn up
    // again in the expected list of variables.
    made.environment.insert(made.environment.end(), {{"BUNDLE", bundleFolder.string()},
                                                     {"CONTAINER", container.string()},
                                                     {"PICTURES", pictures.string()},
                                                     {"SCRATCH", scratch.path().string()}});
    ExtensionRunner runner("/bin/sh", RunLimits{}, SandboxKind::bubblewrap);
    const std::optional<RunOutcome> outcome = runToEnd(runner, {"-c", script}, made);
    ASSERT_TRUE(outcome);
    // Checked before the lines are compared, so that a sandbox that failed to start shows its own
    // error instead of a row of missing values.
    ASSERT_TRUE(outcome->succeeded()) << outcome->startError << outcome->standardError;
    const std::map<std::string, std::string> seen = linesOf(outcome->standardOutput);
    // Both scratch folders have the size the policy asks for, 8 << 20 bytes each. Process 1 being
    // bwrap shows that the sandbox has its own process numbers, and a lone "lo" that it has its
    // own network without the host's interfaces.
    const std::map<std::string, std::string> expected{
        {"bundleReadable", "yes"},
        {"bundleWritable", "no"},
        {"containerReadable", "yes"},
        {"containerWritable", "no"},
        {"picturesWritable", "yes"},
        {"rootWritable", "no"},
        {"devWritable", "no"},
        {"tmpWritable", "yes"},
        {"passwd", "no"},
        // The folder that holds the bundle, the container and the pictures shows only them.
        {"outside", "no"},
        {"devices", "fd null random shm stderr stdin stdout urandom"},
        {"tmpBytes", std::to_string(8 << 20)},
        {"shmBytes", std::to_string(8 << 20)},
        {"firstProcess", "bwrap"},
        {"interfaces", "lo"},
        {"variables",
         "BUNDLE CONTAINER LANG PICTURES QUELLIN_SANDBOX_POLICY_FD SCRATCH XDG_DATA_HOME"},
    };
    // Goes through the expected names, so a line the script failed to print is reported as "(not
    // told)" instead of being passed over.
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(seen.count(name) ? seen.at(name) : "(not told)", value) << name;
    }
    // Looks from the host's side: a write that succeeded inside could have landed in a layer of
    // the sandbox's own, so the "yes" above does not prove that the picture folder is shared.
    EXPECT_TRUE(fs::exists(pictures / "made")) << "written through to the host's folder";
    EXPECT_FALSE(fs::exists(container / "made"));
    EXPECT_FALSE(fs::exists(bundleFolder / "made"));
}

/// A file written into the sandbox's own /tmp or /dev/shm and closed is held by no process, and
/// counts all the same, as long as the sandbox lives.
TEST_F(ExtensionRunnerSandboxTest, WhatTheSandboxsOwnFoldersHoldCountsAgainstTheCap) {
    if (auto why = testing_support::whySandboxCannotRun(SandboxKind::bubblewrap))
        GTEST_SKIP() << "bubblewrap: " << *why;
    for (const char* folder : {"/tmp", "/dev/shm"}) {
        RunLimits limits;
        // The three sizes must keep their order: the cap of 16,000,000 bytes lies below the
        // 24,000,000 that are written, and these fit into the folder's 64 << 20 = 67,108,864. With
        // a smaller folder the write would fail for lack of space before it proved anything.
        limits.footprintBytes = 16'000'000;
        limits.time = 20s;  // the cap, not the time limit, must end it
        ExtensionRunner runner("/bin/sh", limits, SandboxKind::bubblewrap);
        // Once head has ended, no process has the file open; sleep then keeps the sandbox alive. A
        // count of the processes' memory alone would stay small here.
        const std::string script =
            std::string("head -c 24000000 /dev/urandom > ") + folder + "/held && exec sleep 30";
        const std::optional<RunOutcome> outcome =
            runToEnd(runner, {"-c", script}, policy(64 << 20));
        ASSERT_TRUE(outcome) << folder;
        EXPECT_EQ(outcome->ending, Ending::memoryCap) << folder << ": " << outcome->standardError;
        // A peak that was not measured counts as 0 and fails here.
        EXPECT_GE(outcome->peakFootprintBytes.value_or(0), 16'000'000u) << folder;
        // Well under both the 20 second limit and the 30 second sleep, so neither of them can have
        // ended the run.
        EXPECT_LT(outcome->elapsed, 10s) << folder;
    }
}

TEST_F(ExtensionRunnerSandboxTest, TheRiggedExtensionAnswersInEverySandbox) {
    const testing_support::RiggedBundle rigged(bundleFolder);
    for (const SandboxKind kind :
         {SandboxKind::bubblewrap, SandboxKind::landlock, SandboxKind::none}) {
        const std::string name = testing_support::sandboxName(kind);
        // Goes on with the next sandbox. GTEST_SKIP would return from the whole test and leave the
        // remaining kinds untried.
        if (auto why = testing_support::whySandboxCannotRun(kind)) {
            std::cout << "[  SKIPPED ] " << name << ": " << *why << "\n";
            continue;
        }
        struct Case {
            const char* name;
            nlohmann::json rig;
            Ending ending;
            int signal;
        };
        // SIGSEGV is 11, so bwrap exits with 128 + 11 = 139 when the extension crashes. The same
        // expectation holds for the three kinds, so that 139 must not come through as an ordinary
        // exit status.
        const Case cases[] = {
            {"an answer", {{"mode", "answer"}}, Ending::exited, 0},
            // bwrap tells a signal as 128 + its number; the host tells the signal.
            {"a crash", {{"mode", "crash"}}, Ending::signalled, SIGSEGV},
        };
        for (const Case& c : cases) {
            // The rig has to be in place before the run starts, because both cases use the same
            // bundle.
            rigged.rig(c.rig);
            ExtensionRunner runner(rigged.launcher(), RunLimits{}, kind);
            const std::optional<RunOutcome> outcome =
                runToEnd(runner,
                         {"timeline", "--pictures", pictures.string(), "--family", "systemSmall",
                          "--scheme", "light", "--scale", "1", "--now", "2025-12-15T14:00:00Z"},
                         policy());
            ASSERT_TRUE(outcome) << name << ", " << c.name;
            EXPECT_EQ(outcome->ending, c.ending)
                << name << ", " << c.name << ": " << outcome->startError << outcome->standardError;
            EXPECT_EQ(outcome->signal, c.signal) << name << ", " << c.name;
            // A crashed run has no answer to look at.
            if (c.ending == Ending::exited) {
                EXPECT_NE(outcome->standardOutput.find("\"entries\""), std::string::npos) << name;
            }
        }
    }
}

TEST_F(ExtensionRunnerSandboxTest, ASandboxThatDoesNotHoldIsNoAnswer) {
    const testing_support::RiggedBundle rigged(bundleFolder);
    // Prints a well-formed answer and exits with 0, so nothing but the absent confirmation can
    // turn it down.
    const fs::path script = scratch.write("not-a-launcher", "#!/bin/sh\necho '{\"entries\":[]}'\n");
    // Without the right to execute it, the script would fail to start and the case would test the
    // wrong reason.
    fs::permissions(script, fs::perms::owner_all);
    // The link points to its own name, so it exists but cannot be followed to the end: opening it
    // fails, unlike a path where nothing is there at all.
    fs::create_symlink("loop", scratch.path() / "loop");
    // Each of these two policies differs from the usable one in a single path, so the reason found
    // can be traced to that path.
    SandboxPolicy missingPictures = policy();
    missingPictures.pictures = scratch.path() / "no-such-folder";
    SandboxPolicy unreachableContainer = policy();
    unreachableContainer.container = scratch.path() / "loop";
    struct Case {
        const char* name;
        SandboxKind kind;
        fs::path program;
        SandboxPolicy policy;
        const char* reason;
    };
    // The failures come at different stages: while bwrap builds the view, when it starts the
    // program, when the launcher builds its rules, when the confirmation is missing, and when the
    // launcher itself cannot be started. The same absent program thus gives two texts: under
    // bubblewrap it is bwrap that reports it, under Landlock the plain system error is expected.
    const Case cases[] = {
        {"bwrap cannot mount what is not there", SandboxKind::bubblewrap, rigged.launcher(),
         missingPictures, "bwrap: Can't find source path"},
        {"bwrap cannot run the program", SandboxKind::bubblewrap, scratch.path() / "not-there",
         policy(), "bwrap: execvp"},
        {"the launcher cannot make a Landlock rule", SandboxKind::landlock, rigged.launcher(),
         unreachableContainer, "cannot enter the landlock sandbox: landlock: opening"},
        {"a program that is not the launcher never confirms Landlock", SandboxKind::landlock,
         script, policy(), "the launcher did not confirm that it applied the Landlock sandbox"},
        {"a launcher that is not there is told as such", SandboxKind::landlock,
         scratch.path() / "not-there", policy(), "No such file or directory"},
    };
    for (const Case& c : cases) {
        if (auto why = testing_support::whySandboxCannotRun(c.kind)) {
            std::cout << "[  SKIPPED ] " << c.name << ": " << *why << "\n";
            continue;
        }
        // The extension is set to answer, so a run that ends without one was stopped by the
        // sandbox and not by the extension.
        rigged.rig({{"mode", "answer"}});
        ExtensionRunner runner(c.program, RunLimits{}, c.kind);
        const std::optional<RunOutcome> outcome = runToEnd(runner, {"timeline"}, c.policy);
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_EQ(outcome->ending, Ending::cannotStart) << c.name << ": " << outcome->standardError;
        // Looks for a part of the text, as the messages go on with paths that change from run to
        // run.
        EXPECT_NE(outcome->startError.find(c.reason), std::string::npos)
            << c.name << ": " << outcome->startError;
        EXPECT_FALSE(outcome->succeeded()) << c.name;
    }
}

}  // namespace
