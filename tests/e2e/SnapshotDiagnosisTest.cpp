// Why the widget shows the empty snapshot, told the same way by the live host's request
// (`timeline --pictures`, its "snapshotProblem") and by the companion tool (`read`, and
// `write` for what it checks before writing), from one table of unusable files and bundles.
// The plain timeline request stays silent, as the extension must.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "e2e/UnusableSnapshots.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;

// These are the bundles as built, their paths supplied by the build as macros.
// AReadableSnapshotHasNoProblem runs them directly; the table test runs the copies that arrange()
// returns.
const fs::path kAppex = QUELLIN_APPEX_DIR;
const fs::path kToolBundle = QUELLIN_TOOL_DIR;
const std::string& kRunning = e2e_support::kRunningSnapshot;
using e2e_support::UnusableSnapshot;
using Setup = UnusableSnapshot::Setup;

// GoogleTest builds a new fixture for each test, so the two tests never share a scratch directory.
// The cases of the table do share one, which is why their directories are numbered.
class SnapshotDiagnosis : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;

    // Host and tool must be given the same data home, or they would look for the snapshot in
    // different places. Language and time zone are fixed so that the compared text does not depend
    // on the machine's settings.
    [[nodiscard]] std::map<std::string, std::string> environment(const fs::path& dataHome) const {
        return {{"XDG_DATA_HOME", dataHome.string()}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    }
};

TEST_F(SnapshotDiagnosis, HostAndToolGiveTheSameReason) {
    int index = 0;
    for (const UnusableSnapshot& d : e2e_support::unusableSnapshots()) {
        const fs::path root = scratch.path() / ("case-" + std::to_string(++index));
        const fs::path dataHome = root / "data";
        const auto env = environment(dataHome);
        const fs::path file = e2e_support::snapshotFileIn(dataHome);
        // This has to come before the first process: the programs below run from the copies
        // returned here and look into the data home arranged here.
        const e2e_support::CopiedBundles bundles =
            e2e_support::arrange(d, scratch, dataHome, "bundles-" + std::to_string(index));

        // The live host's request names the reason and leaves the widget on the empty snapshot.
        const fs::path pictures = root / "pictures";
        const ProcessResult host =
            runProcess({(bundles.appex / "quellin-widgets").string(), "timeline", "--pictures",
                        pictures.string(), "--family", "systemSmall", "--scale", "1"},
                       env);
        // An unusable snapshot is no failure for the host, which exits with 0 where the tool's
        // `read` exits with 1. The check is an ASSERT because the output is parsed next; a failure
        // ends the remaining cases too.
        ASSERT_EQ(host.exitStatus, 0) << d.name << ": " << host.standardError;
        const json answer = json::parse(host.standardOutput);
        const json& problem = answer.at("snapshotProblem");
        // Null is the answer for a readable snapshot, so an object is required before its fields
        // are looked up.
        ASSERT_TRUE(problem.is_object()) << d.name << ": " << host.standardOutput;
        EXPECT_EQ(problem.at("reason"), d.reason) << d.name << ": " << problem.dump();
        // What is left after removing the two common fields must equal the table's details
        // exactly, so an extra field fails as a missing one does. A reason without details leaves
        // an empty object, which is not equal to null.
        json details = problem;
        details.erase("reason");
        details.erase("message");
        EXPECT_EQ(details, d.details) << d.name << ": " << problem.dump();
        const std::string message = problem.at("message");
        EXPECT_FALSE(message.empty()) << d.name;
        EXPECT_EQ(message.find('\n'), std::string::npos) << d.name << ": one line";
        EXPECT_EQ(answer.at("entries").at(0).at("snapshot").at("status"), "Open Quellin") << d.name;
        EXPECT_TRUE(fs::exists(
            answer.at("entries").at(0).at("pictures").at(0).at("file").get<std::string>()))
            << d.name;

        // The plain request is the extension's own answer: silent, and without a diagnosis.
        const ProcessResult silent =
            runProcess({(bundles.appex / "quellin-widgets").string(), "timeline"}, env);
        ASSERT_EQ(silent.exitStatus, 0) << d.name;
        EXPECT_TRUE(silent.standardError.empty()) << d.name << ": " << silent.standardError;
        // The key must be absent altogether. A null value would not do here, although it is what
        // the request with pictures gives when nothing is wrong.
        EXPECT_FALSE(json::parse(silent.standardOutput).contains("snapshotProblem")) << d.name;

        // The companion tool reads the same file and says the same.
        const fs::path tool = bundles.tool / "quellin-snapshot";
        const ProcessResult read = runProcess({tool.string(), "read"}, env);
        EXPECT_EQ(read.exitStatus, 1) << d.name;
        // Host and tool run from different bundles, so a path into a bundle could differ between
        // their messages. Both texts go through the same replacement before they are compared.
        const std::string said = e2e_support::withBundlesUnnamed(message, bundles);
        EXPECT_EQ(e2e_support::withBundlesUnnamed(read.standardError, bundles),
                  "quellin-snapshot: " + said + "\n")
            << d.name;

        // Writing checks the document (or finds the location) the same way before it writes.
        const bool writeChecks =
            (d.setup == Setup::document && std::string(d.reason) != "tooLarge") ||
            d.setup == Setup::infoPlist || d.setup == Setup::infoPlistFile;
        if (writeChecks) {
            // A document case feeds the unusable content itself to `write` and expects exit status
            // 2. The Info.plist cases feed a sound snapshot, so that only finding the location can
            // fail, and expect 1.
            const std::string input = d.setup == Setup::document ? d.content : kRunning;
            const ProcessResult write = runProcess({tool.string(), "write"}, env, input);
            EXPECT_EQ(write.exitStatus, d.setup == Setup::document ? 2 : 1) << d.name;
            // A search rather than an equality, since `write` may say more than the shared reason.
            EXPECT_NE(e2e_support::withBundlesUnnamed(write.standardError, bundles).find(said),
                      std::string::npos)
                << d.name << ": " << write.standardError << " does not say " << said;
            if (d.setup == Setup::document) {
                EXPECT_EQ(testing_support::readFile(file), d.content)
                    << d.name << ": the file is unchanged";
            }
        }
    }
}

TEST_F(SnapshotDiagnosis, AReadableSnapshotHasNoProblem) {
    const fs::path dataHome = scratch.path() / "data";
    const ProcessResult written = runProcess({(kToolBundle / "quellin-snapshot").string(), "write"},
                                             environment(dataHome), kRunning);
    ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    const ProcessResult host =
        runProcess({(kAppex / "quellin-widgets").string(), "timeline", "--pictures",
                    (scratch.path() / "pictures").string(), "--family", "accessoryInline"},
                   environment(dataHome));
    ASSERT_EQ(host.exitStatus, 0) << host.standardError;
    const json answer = json::parse(host.standardOutput);
    EXPECT_TRUE(answer.at("snapshotProblem").is_null()) << answer.at("snapshotProblem").dump();
    // Both sides are compared as parsed JSON, so key order and spacing do not matter, but a lost,
    // added or altered field does.
    EXPECT_EQ(answer.at("entries").at(0).at("snapshot"), json::parse(kRunning));
}

}  // namespace
