// `--snapshot FILE|-`: a document drawn in place of the shared file. It must read as the shared
// file reads (the same tree for the same document, the same reason and message for every
// refusal) and never touch the shared container.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/UnusableSnapshots.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using e2e_support::UnusableSnapshot;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;
using Setup = UnusableSnapshot::Setup;

// Runs the launcher as a child process and compares what it does with a document named by
// `--snapshot` against what it does with the same document in the shared container. Each run gets
// its data home through XDG_DATA_HOME, so a test decides whether the container holds a good
// document, a bad one, or does not exist at all. The fixture supplies the runs and a listing of a
// folder. The tests then compare output, exit status and message, and take listings before and
// after a run to show that the container stayed as it was.
const fs::path kLauncher = fs::path(QUELLIN_APPEX_DIR) / "quellin-widgets";
const std::string& kRunning = e2e_support::kRunningSnapshot;
// Ninety seconds after the report: the timeline has a fresh entry and a stale one.
constexpr const char* kNow = "2025-12-15T14:00:30Z";

class GivenSnapshot : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;

    // Language and time zone are fixed, so two runs that are compared with each other can differ
    // only in their arguments, input and data home.
    [[nodiscard]] std::map<std::string, std::string> environment(const fs::path& dataHome) const {
        return {{"XDG_DATA_HOME", dataHome.string()}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    }

    // The arguments are taken by value because the launcher's path is put in front of them: the
    // caller's own list stays as it was and can be run again, as the loop over the cases does.
    // `input` matters for `--snapshot -`, which reads the document from standard input.
    [[nodiscard]] ProcessResult run(std::vector<std::string> arguments, const fs::path& dataHome,
                                    const std::string& input = {}) const {
        arguments.insert(arguments.begin(), kLauncher.string());
        return runProcess(arguments, environment(dataHome), input);
    }

    /// Every file and folder below `root`, with its size, so that "untouched" can be checked.
    [[nodiscard]] static std::map<std::string, std::uintmax_t> listing(const fs::path& root) {
        std::map<std::string, std::uintmax_t> found;
        // The directory iterator would throw on a missing folder. An empty map lets a container
        // that was never made be compared like any other.
        if (!fs::exists(root)) return found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            found[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
        }
        return found;
    }
};

TEST_F(GivenSnapshot, DrawsTheSameAsTheSharedFileWithTheSameDocument) {
    const fs::path sharedHome = scratch.path() / "shared";
    // `scratch.write` is given paths relative to the scratch folder, while `snapshotFileIn`
    // answers with one below `sharedHome`, hence the conversion.
    scratch.write(fs::relative(e2e_support::snapshotFileIn(sharedHome), scratch.path()), kRunning);
    // Only a path: the folder is not created here, so the check after the loop can tell whether
    // one of the runs made it.
    const fs::path emptyHome = scratch.path() / "empty";
    // The space in the file name is deliberate: the path must survive both as a plain argument and
    // inside the shell command further down.
    const fs::path document = scratch.write("documents/running route.json", kRunning);

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"render tree, every family", {"render", "--now", kNow, "--family", "all"}},
        {"render the stale entry",
         {"render", "--now", kNow, "--entry", "1", "--format", "outline"}},
        {"tap on the map link",
         {"tap", "--now", kNow, "--family", "systemMedium", "--at", "230,134"}},
        {"timeline", {"timeline", "--now", kNow}},
    };
    for (const Case& c : cases) {
        const ProcessResult shared = run(c.arguments, sharedHome);
        // The shared run is the yardstick for the two that follow. If it fails there is nothing to
        // compare with, so the test stops here.
        ASSERT_EQ(shared.exitStatus, 0) << c.name << ": " << shared.standardError;

        std::vector<std::string> fromFile = c.arguments;
        fromFile.insert(fromFile.end(), {"--snapshot", document.string()});
        const ProcessResult file = run(fromFile, emptyHome);
        EXPECT_EQ(file.exitStatus, 0) << c.name << ": " << file.standardError;
        EXPECT_EQ(file.standardOutput, shared.standardOutput) << c.name << ", from a file";

        std::vector<std::string> fromInput = c.arguments;
        fromInput.insert(fromInput.end(), {"--snapshot", "-"});
        const ProcessResult input = run(fromInput, emptyHome, kRunning);
        EXPECT_EQ(input.exitStatus, 0) << c.name << ": " << input.standardError;
        EXPECT_EQ(input.standardOutput, shared.standardOutput) << c.name << ", from standard input";
    }
    EXPECT_FALSE(fs::exists(emptyHome)) << "no container is made for a given document";

    // A relative path is read from the working folder, as a developer types it.
    const ProcessResult relative =
        runProcess({"/bin/sh", "-c",
                    "cd '" + document.parent_path().string() + "' && '" + kLauncher.string() +
                        "' timeline --now " + kNow + " --snapshot 'running route.json'"},
                   environment(emptyHome));
    EXPECT_EQ(relative.exitStatus, 0) << relative.standardError;
    // Two entries, the fresh one and the stale one, show that the document was really found from
    // the folder the shell had changed to.
    EXPECT_EQ(json::parse(relative.standardOutput).at("entries").size(), 2u)
        << relative.standardOutput;
}

TEST_F(GivenSnapshot, RefusesWhatTheSharedFileWouldRefuseForTheSameReason) {
    int index = 0;
    for (const UnusableSnapshot& d : e2e_support::unusableSnapshots()) {
        // The Info dictionary plays no part in reading a given document.
        if (d.setup == Setup::infoPlist || d.setup == Setup::infoPlistFile) continue;
        // The index grows only after the skip above, so the folders are numbered without gaps: the
        // first case kept uses `case-1` and `bundles-1`. A folder for each case keeps one case's
        // files out of the next one's listing.
        const fs::path root = scratch.path() / ("case-" + std::to_string(++index));
        const fs::path dataHome = root / "data";
        const e2e_support::CopiedBundles bundles =
            e2e_support::arrange(d, scratch, dataHome, "bundles-" + std::to_string(index));
        const fs::path sharedFile = e2e_support::snapshotFileIn(dataHome);

        // What the live host's request says of the shared file...
        const ProcessResult host = run({"timeline", "--pictures", (root / "pictures").string(),
                                        "--family", "accessoryInline", "--scale", "1"},
                                       dataHome);
        // The host's request succeeds even though the snapshot is unusable: it exits with 0 and
        // carries the trouble in `snapshotProblem`. The same file given by `--snapshot` ends with
        // 2 instead.
        ASSERT_EQ(host.exitStatus, 0) << d.name << ": " << host.standardError;
        const json problem = json::parse(host.standardOutput).at("snapshotProblem");
        ASSERT_TRUE(problem.is_object()) << d.name;

        // ...a request that names the same file says too, and draws nothing.
        const auto before = listing(dataHome);
        const fs::path out = root / "given.png";
        // The data home here is a folder that does not exist, so the bad file can be reached only
        // through the path given to `--snapshot`.
        const ProcessResult given = run({"render", "--family", "accessoryInline", "--format", "png",
                                         "--out", out.string(), "--snapshot", sharedFile.string()},
                                        root / "other-data");
        EXPECT_EQ(given.exitStatus, 2) << d.name << ": " << given.standardError;
        // The message comes from the host's answer and the reason from the table of cases, so both
        // must agree: message M with reason r has to appear as `--snapshot: M (r)`.
        const std::string expected =
            "--snapshot: " + problem.at("message").get<std::string>() + " (" + d.reason + ")";
        EXPECT_NE(given.standardError.find(expected), std::string::npos)
            << d.name << ": " << given.standardError << " lacks " << expected;
        EXPECT_FALSE(fs::exists(out)) << d.name;
        EXPECT_EQ(listing(dataHome), before) << d.name << ": the container is untouched";
        EXPECT_FALSE(fs::exists(root / "other-data")) << d.name;

        // A document on standard input is refused for the same reason.
        if (d.setup != Setup::document) continue;
        const ProcessResult piped =
            run({"timeline", "--snapshot", "-"}, root / "other-data", d.content);
        EXPECT_EQ(piped.exitStatus, 2) << d.name << ": " << piped.standardError;
        // For standard input only the reason in parentheses is compared, not the whole message.
        EXPECT_NE(piped.standardError.find(std::string("(") + d.reason + ")"), std::string::npos)
            << d.name << ": " << piped.standardError;
        EXPECT_TRUE(piped.standardOutput.empty()) << d.name;
    }
}

TEST_F(GivenSnapshot, LeavesTheSharedFileAloneAndReadsNoInfoDictionary) {
    // A bundle without an app group cannot read the shared file, but draws a given document.
    const e2e_support::CopiedBundles bundles = e2e_support::copyBundles(scratch, "bundles", "");
    const fs::path dataHome = scratch.path() / "data";
    const fs::path shared = e2e_support::snapshotFileIn(dataHome);
    // The shared file is broken on purpose: a launcher that turned to it instead of the given
    // document could not draw the running route expected below.
    scratch.write(fs::relative(shared, scratch.path()), "{not json");
    const auto before = listing(dataHome);
    const fs::path document = scratch.write("given.json", kRunning);

    // Started directly and not through `run`, which would put `kLauncher` in front: the program
    // must be the one in the copied bundle, whose Info dictionary lacks the group.
    const ProcessResult drawn = runProcess(
        {(bundles.appex / "quellin-widgets").string(), "render", "--now", kNow, "--family",
         "accessoryInline", "--format", "outline", "--snapshot", document.string()},
        environment(dataHome));
    EXPECT_EQ(drawn.exitStatus, 0) << drawn.standardError;
    EXPECT_NE(drawn.standardOutput.find("\"Route running\""), std::string::npos)
        << drawn.standardOutput;
    EXPECT_EQ(listing(dataHome), before);
}

}  // namespace
