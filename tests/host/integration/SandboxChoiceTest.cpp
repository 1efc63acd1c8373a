// The sandbox the real quellin-host chooses: what each --sandbox comes to on this machine, told in
// the start event, and a sandbox that cannot be made here refused before any request, never
// traded for none.

#include <signal.h>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.hpp"
#include "support/HostRunFixture.hpp"
#include "support/SandboxSupport.hpp"

namespace {

using testing_support::HostRunFixture;
using testing_support::SandboxKind;

// Cases that need a live host wait for its events and then stop it with SIGTERM, while the refusal
// case runs the program to its end and reads its exit status and output.
class SandboxChoice : public HostRunFixture {};

TEST_F(SandboxChoice, TheStartTellsTheSandboxEveryRequestRunsIn) {
    struct Case {
        const char* option;
        // Every row must set a kind, because the loop dereferences it without a check.
        std::optional<SandboxKind> kind;
    };
    // A returned reason means bubblewrap cannot run here, so the auto row expects landlock; no
    // reason means it expects bubblewrap.
    const std::optional<std::string> noBubblewrap =
        testing_support::whySandboxCannotRun(SandboxKind::bubblewrap);
    const Case cases[] = {
        {"auto", noBubblewrap ? SandboxKind::landlock : SandboxKind::bubblewrap},
        {"bubblewrap", SandboxKind::bubblewrap},
        {"landlock", SandboxKind::landlock},
        {"none", SandboxKind::none},
    };
    for (const Case& c : cases) {
        // A kind this machine cannot run is passed over with continue, since GTEST_SKIP would
        // return from the test and drop the remaining rows.
        if (auto why = testing_support::whySandboxCannotRun(*c.kind)) {
            std::cout << "[  SKIPPED ] --sandbox " << c.option << ": " << *why << "\n";
            continue;
        }
        const auto host = startHost(1, {"--sandbox", c.option});
        const auto start = host->waitFor("start", nlohmann::json::object(), kWait);
        // Must be an ASSERT, as the next line dereferences start; a missing event therefore ends
        // the later cases too.
        ASSERT_TRUE(start) << c.option << ": " << host->standardError();
        EXPECT_EQ((*start)["sandbox"], testing_support::sandboxName(*c.kind)) << c.option;
        // The name alone would not show that the sandbox works, so request 1 must also get as far
        // as its entry.
        EXPECT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait))
            << c.option << ": " << host->standardError();
        EXPECT_EQ(host->stop(SIGTERM), 0) << c.option;
    }
}

TEST_F(SandboxChoice, ASandboxThatCannotBeMadeIsRefusedBeforeAnyRequest) {
    // No bwrap on this PATH: bubblewrap cannot be had, and nothing is run in its stead.
    std::map<std::string, std::string> environment = this->environment();
    // Replaces the whole PATH, but only in this copy, so the test's own environment stays as it
    // was.
    environment["PATH"] = (scratch.path() / "empty").string();
    const testing_support::ProcessResult result = testing_support::runProcess(
        {QUELLIN_HOST_PROGRAM, "run", "--out", out.string(), "--extension",
         bundle.folder().string(), "--sandbox", "bubblewrap"},
        environment);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.standardError.find("--sandbox bubblewrap: no bwrap on the PATH"),
              std::string::npos)
        << result.standardError;
    EXPECT_EQ(result.standardOutput.find("requestSent"), std::string::npos)
        << "no request was made";
}

TEST_F(SandboxChoice, WithoutBubblewrapAutoFallsBackToLandlock) {
    // Only landlock is probed: the PATH below hides any installed bwrap, so the fallback is
    // exercised even where bubblewrap works.
    if (auto why = testing_support::whySandboxCannotRun(SandboxKind::landlock))
        GTEST_SKIP() << "landlock: " << *why;
    std::map<std::string, std::string> environment = this->environment();
    environment["PATH"] = (scratch.path() / "empty").string();
    // Built directly, so that the changed environment can be handed over.
    testing_support::RunningHost host(
        {"run", "--out", out.string(), "--extension", bundle.folder().string(), "--family",
         "systemSmall", "--scale", "1"},
        environment);
    const auto start = host.waitFor("start", nlohmann::json::object(), kWait);
    ASSERT_TRUE(start) << host.standardError();
    EXPECT_EQ((*start)["sandbox"], "landlock");
    EXPECT_TRUE(host.waitFor("entryShown", {{"request", 1}}, kWait)) << host.standardError();
    EXPECT_EQ(host.stop(SIGTERM), 0);
}

}  // namespace
