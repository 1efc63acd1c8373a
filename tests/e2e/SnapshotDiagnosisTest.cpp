// Why the widget shows the empty snapshot, told the same way by the live host's request
// (`timeline --pictures`, its "snapshotProblem") and by the companion tool (`read`, and
// `write` for what it checks before writing), from one table of unusable files and bundles.
// The plain timeline request stays silent, as the extension must.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "e2e/CopiedBundles.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;

const fs::path kAppex = QUELLIN_APPEX_DIR;
const fs::path kToolBundle = QUELLIN_TOOL_DIR;
const std::string kRunning =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";

/// The running snapshot with one member's value replaced (given as JSON text), or removed.
std::string runningWith(const std::string& key, const char* value) {
    json snapshot = json::parse(kRunning);
    if (value == nullptr) {
        snapshot.erase(key);
    } else {
        snapshot[key] = json::parse(value);
    }
    return snapshot.dump();
}

enum class Setup {
    document,   ///< `content` is the file's content
    noFile,     ///< no file at all
    folder,     ///< a folder where the file should be
    fifo,       ///< a FIFO where the file should be
    infoPlist,  ///< a valid file, but bundles whose Info.plist has `content` as the app-group entry
};

struct Diagnosis {
    const char* name;
    Setup setup;
    std::string content;
    const char* reason;
    /// The detail members the problem carries besides "reason" and "message".
    json details;
};

std::vector<Diagnosis> diagnoses() {
    const std::string cutShort = kRunning.substr(0, kRunning.size() - 1);
    std::string oversized = kRunning;
    oversized.resize(16385, ' ');  // still a valid document, one byte over the limit
    return {
        {"not JSON", Setup::document, "{not json", "notJSON", {{"byte", 2}}},
        {"an empty file", Setup::document, "", "notJSON", {{"byte", 0}}},
        {"cut short", Setup::document, cutShort, "notJSON", {{"byte", cutShort.size()}}},
        {"text after the document", Setup::document, kRunning + "\n}", "notJSON", {{"byte", kRunning.size() + 1}}},
        // 0xC3 opens a two-byte sequence; the "(" after it is the byte that breaks it.
        {"ill-formed UTF-8", Setup::document, R"({"status":")" "\xc3\x28" R"("})", "notJSON", {{"byte", 12}}},
        {"a top-level array", Setup::document, "[" + kRunning + "]", "notAnObject", json::object()},
        {"a bare string", Setup::document, R"("Spoofing")", "notAnObject", json::object()},
        {"appearance missing", Setup::document, runningWith("appearance", nullptr), "missingMember",
         {{"member", "appearance"}}},
        {"status null", Setup::document, runningWith("status", "null"), "nullMember",
         {{"member", "status"}, {"expected", "string"}}},
        {"hasRoute as 1", Setup::document, runningWith("hasRoute", "1"), "wrongType",
         {{"member", "hasRoute"}, {"expected", "boolean"}}},
        {"remaining as text", Setup::document, runningWith("remaining", R"("900")"), "wrongType",
         {{"member", "remaining"}, {"expected", "number or null"}}},
        {"updatedAt as a date text", Setup::document, runningWith("updatedAt", R"("2025-12-15T14:00:00Z")"),
         "wrongType", {{"member", "updatedAt"}, {"expected", "number"}}},
        {"progress as an array", Setup::document, runningWith("progress", "[0.35]"), "wrongType",
         {{"member", "progress"}, {"expected", "number"}}},
        {"one byte over the limit", Setup::document, oversized, "tooLarge", {{"size", 16385}}},
        {"no file", Setup::noFile, "", "noFile", json::object()},
        {"a folder", Setup::folder, "", "notRegularFile", json::object()},
        {"a FIFO", Setup::fifo, "", "notRegularFile", json::object()},
        {"no app group in Info.plist", Setup::infoPlist, "", "noAppGroup", json::object()},
        {"an app group that is a number", Setup::infoPlist, "<key>QuellinAppGroup</key><integer>7</integer>",
         "noAppGroup", json::object()},
        {"an app group in the wrong case", Setup::infoPlist,
         "<key>QuellinAppGroup</key><string>Group.e2e</string>", "noAppGroup", json::object()},
        {"an unexpanded app group", Setup::infoPlist, "<key>QuellinAppGroup</key><string>group.$(TEAM)</string>",
         "noAppGroup", json::object()},
        {"an app group with a slash", Setup::infoPlist, "<key>QuellinAppGroup</key><string>group.e2e/x</string>",
         "noContainer", json::object()},
    };
}

class SnapshotDiagnosis : public ::testing::Test {
protected:
    testing_support::TemporaryDirectory scratch;

    [[nodiscard]] std::map<std::string, std::string> environment(const fs::path& dataHome) const {
        return {{"XDG_DATA_HOME", dataHome.string()}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    }
};

TEST_F(SnapshotDiagnosis, HostAndToolGiveTheSameReason) {
    int index = 0;
    for (const Diagnosis& d : diagnoses()) {
        const fs::path root = scratch.path() / ("case-" + std::to_string(++index));
        const fs::path dataHome = root / "data";
        const auto env = environment(dataHome);
        e2e_support::CopiedBundles bundles{kAppex, kToolBundle};
        const fs::path file = dataHome / "group-containers" / QUELLIN_APP_GROUP / "WidgetSnapshot.json";
        fs::create_directories(file.parent_path());
        switch (d.setup) {
            case Setup::document: scratch.write(fs::relative(file, scratch.path()), d.content); break;
            case Setup::noFile: break;
            case Setup::folder: fs::create_directories(file); break;
            case Setup::fifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << d.name; break;
            case Setup::infoPlist:
                bundles = e2e_support::copyBundles(scratch, "bundles-" + std::to_string(index), d.content);
                break;
        }

        // The live host's request names the reason and leaves the widget on the empty snapshot.
        const fs::path pictures = root / "pictures";
        const ProcessResult host = runProcess({(bundles.appex / "quellin-widgets").string(), "timeline", "--pictures",
                                               pictures.string(), "--family", "systemSmall", "--scale", "1"},
                                              env);
        ASSERT_EQ(host.exitStatus, 0) << d.name << ": " << host.standardError;
        const json answer = json::parse(host.standardOutput);
        const json& problem = answer.at("snapshotProblem");
        ASSERT_TRUE(problem.is_object()) << d.name << ": " << host.standardOutput;
        EXPECT_EQ(problem.at("reason"), d.reason) << d.name << ": " << problem.dump();
        json details = problem;
        details.erase("reason");
        details.erase("message");
        EXPECT_EQ(details, d.details) << d.name << ": " << problem.dump();
        const std::string message = problem.at("message");
        EXPECT_FALSE(message.empty()) << d.name;
        EXPECT_EQ(message.find('\n'), std::string::npos) << d.name << ": one line";
        EXPECT_EQ(answer.at("entries").at(0).at("snapshot").at("status"), "Open Quellin") << d.name;
        EXPECT_TRUE(fs::exists(answer.at("entries").at(0).at("pictures").at(0).at("file").get<std::string>()))
            << d.name;

        // The plain request is the extension's own answer: silent, and without a diagnosis.
        const ProcessResult silent = runProcess({(bundles.appex / "quellin-widgets").string(), "timeline"}, env);
        ASSERT_EQ(silent.exitStatus, 0) << d.name;
        EXPECT_TRUE(silent.standardError.empty()) << d.name << ": " << silent.standardError;
        EXPECT_FALSE(json::parse(silent.standardOutput).contains("snapshotProblem")) << d.name;

        // The companion tool reads the same file and says the same.
        const fs::path tool = bundles.tool / "quellin-snapshot";
        const ProcessResult read = runProcess({tool.string(), "read"}, env);
        EXPECT_EQ(read.exitStatus, 1) << d.name;
        EXPECT_EQ(read.standardError, "quellin-snapshot: " + message + "\n") << d.name;

        // Writing checks the document (or finds the location) the same way before it writes.
        const bool writeChecks = (d.setup == Setup::document && std::string(d.reason) != "tooLarge") ||
                                 d.setup == Setup::infoPlist;
        if (writeChecks) {
            const std::string input = d.setup == Setup::document ? d.content : kRunning;
            const ProcessResult write = runProcess({tool.string(), "write"}, env, input);
            EXPECT_EQ(write.exitStatus, d.setup == Setup::document ? 2 : 1) << d.name;
            EXPECT_NE(write.standardError.find(message), std::string::npos)
                << d.name << ": " << write.standardError << " does not say " << message;
            if (d.setup == Setup::document) {
                EXPECT_EQ(testing_support::readFile(file), d.content) << d.name << ": the file is unchanged";
            }
        }
    }
}

TEST_F(SnapshotDiagnosis, AReadableSnapshotHasNoProblem) {
    const fs::path dataHome = scratch.path() / "data";
    const ProcessResult written =
        runProcess({(kToolBundle / "quellin-snapshot").string(), "write"}, environment(dataHome), kRunning);
    ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    const ProcessResult host = runProcess({(kAppex / "quellin-widgets").string(), "timeline", "--pictures",
                                           (scratch.path() / "pictures").string(), "--family", "accessoryInline"},
                                          environment(dataHome));
    ASSERT_EQ(host.exitStatus, 0) << host.standardError;
    const json answer = json::parse(host.standardOutput);
    EXPECT_TRUE(answer.at("snapshotProblem").is_null()) << answer.at("snapshotProblem").dump();
    EXPECT_EQ(answer.at("entries").at(0).at("snapshot"), json::parse(kRunning));
}

}  // namespace
