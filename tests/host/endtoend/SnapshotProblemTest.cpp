// Why the widget shows the empty snapshot, as the live host tells it with the real extension:
// for every unusable file or bundle of the table the extension's own request and the companion
// tool are tested against, the host's "snapshotProblem" event carries the reason, its details
// and the very message the tool gives, and the widget on show is the empty snapshot. No file
// at all is no fault, and nothing is told.

#include <csignal>
#include <nlohmann/json.hpp>

#include "e2e/UnusableSnapshots.hpp"
#include "endtoend/RealExtensionFixture.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RealExtensionFixture;
using testing_support::RunningHost;

class RealExtensionSnapshotProblem : public RealExtensionFixture {};

TEST_F(RealExtensionSnapshotProblem, EveryReasonIsToldAsTheToolSaysIt) {
    int index = 0;
    for (const e2e_support::UnusableSnapshot& c : e2e_support::unusableSnapshots()) {
        SCOPED_TRACE(c.name);
        const fs::path root = scratch.path() / ("case-" + std::to_string(++index));
        const fs::path caseDataHome = root / "data";
        const e2e_support::CopiedBundles bundles =
            e2e_support::arrange(c, scratch, caseDataHome, "bundles-" + std::to_string(index));
        const std::map<std::string, std::string> caseEnvironment{
            {"XDG_DATA_HOME", caseDataHome.string()}, {"TMPDIR", temporary.string()}};

        std::vector<std::string> arguments{"run",
                                           "--out",
                                           (root / "out").string(),
                                           "--extension",
                                           bundles.appex.string(),
                                           "--family",
                                           "accessoryInline",
                                           "--scale",
                                           "1"};
        const std::vector<std::string> limits = requestLimits();
        arguments.insert(arguments.end(), limits.begin(), limits.end());
        RunningHost host(arguments, caseEnvironment);
        const auto shown = host.waitFor("entryShown", {{"request", 1}}, kWait);
        ASSERT_TRUE(shown) << host.standardError();
        EXPECT_EQ(shown->at("snapshot").at("status"), "Open Quellin")
            << "the empty snapshot is on show";
        const std::vector<json> told = host.eventsNamed("snapshotProblem");
        EXPECT_EQ(host.stop(SIGTERM), 0);
        if (std::string(c.reason) == "noFile") {
            EXPECT_TRUE(told.empty()) << told.front().dump();
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        const json& problem = told.front();
        EXPECT_EQ(problem.at("request"), 1);
        EXPECT_EQ(problem.at("reason"), c.reason) << problem.dump();
        for (const auto& [member, value] : c.details.items())
            EXPECT_EQ(problem.value(member, json()), value) << member;
        for (const char* member : {"byte", "member", "expected", "size"}) {
            EXPECT_EQ(problem.contains(member), c.details.contains(member))
                << member << " in " << problem.dump();
        }

        const testing_support::ProcessResult read = testing_support::runProcess(
            {(bundles.tool / "quellin-snapshot").string(), "read"}, caseEnvironment);
        EXPECT_EQ(e2e_support::withBundlesUnnamed(read.standardError, bundles),
                  "quellin-snapshot: " +
                      e2e_support::withBundlesUnnamed(problem.at("message"), bundles) + "\n");
    }
}

}  // namespace
