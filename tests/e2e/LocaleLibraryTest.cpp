// ICU's half of the bundle through the real launcher: requests that show no text and name no
// locale or zone never map ICU, and a bundle without its locale library fails every request
// that needs it with a message that names the library, while the others still answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::runProcess;

// Runs one table of requests against two bundles: the built one, with the dynamic loader's trace
// switched on, and a copy stripped of its locale library. The needsICU flag of a case decides what
// both tests expect, so a new request needs only one row. Before each test the fixture stores a
// running snapshot with the separate tool bundle, and launch then points the launcher at the same
// data folder.
const fs::path kAppex = QUELLIN_APPEX_DIR;
const fs::path kToolBundle = QUELLIN_TOOL_DIR;
constexpr int kRequestFault = 70;
constexpr const char* kRunning =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";

class LocaleLibrary : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;

    // Uses the tool from the untouched bundle, so removing a library from the copy cannot disturb
    // this step. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        const ProcessResult written = runProcess(
            {(kToolBundle / "quellin-snapshot").string(), "write"}, environment(), kRunning);
        ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    }

    // The writing tool and the launcher must get the same XDG_DATA_HOME, or they would work on
    // different data folders.
    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", (scratch.path() / "data").string()},
                {"LANG", "en_US.UTF-8"},
                {"TZ", "UTC"}};
    }

    // Puts the launcher's path before the arguments and a fixed time after them, so "timeline"
    // runs as quellin-widgets timeline --now 2025-12-15T14:00:30Z.
    [[nodiscard]] ProcessResult launch(const fs::path& appex, std::vector<std::string> arguments,
                                       std::map<std::string, std::string> extra = {}) const {
        arguments.insert(arguments.begin(), (appex / "quellin-widgets").string());
        arguments.insert(arguments.end(), {"--now", "2025-12-15T14:00:30Z"});
        std::map<std::string, std::string> variables = environment();
        // Inserting keeps entries that are already there: extra can add LD_DEBUG but cannot
        // replace LANG, TZ or XDG_DATA_HOME.
        variables.insert(extra.begin(), extra.end());
        return runProcess(arguments, variables);
    }
};

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool needsICU;
};

const Case kCases[] = {
    {"timeline", {"timeline"}, false},
    {"timeline of one family", {"timeline", "--family", "systemSmall"}, false},
    {"placeholder", {"placeholder"}, false},
    {"snapshot", {"snapshot"}, false},
    {"gallery snapshot", {"snapshot", "--preview"}, false},
    {"timeline in a named locale", {"timeline", "--locale", "en_US"}, true},
    {"timeline in a named zone", {"timeline", "--time-zone", "Europe/Berlin"}, true},
    {"describe, in the device's language", {"describe"}, true},
    {"render", {"render", "--family", "systemSmall"}, true},
};

TEST_F(LocaleLibrary, RequestsThatShowNoTextNeverMapICU) {
    for (const Case& c : kCases) {
        // The dynamic loader names every library it maps, the ones opened later on included.
        const ProcessResult result = launch(kAppex, c.arguments, {{"LD_DEBUG", "files"}});
        ASSERT_EQ(result.exitStatus, 0) << c.name << ": " << result.standardError;
        // The loader's trace goes to standard error. ICU's names are cut before their version
        // suffix, so any ICU version matches.
        for (const char* mapped :
             {"file=libicuuc", "file=libicui18n", "/libQuellinWidgetsLocale.so ["}) {
            // Checks both directions: a case that needs ICU must map all three libraries, any
            // other case none of them.
            EXPECT_EQ(result.standardError.find(mapped) != std::string::npos, c.needsICU)
                << c.name << ": " << mapped;
        }
    }
}

TEST_F(LocaleLibrary, WithoutItTheRequestsThatNeedItFailAndNameIt) {
    const fs::path appex = scratch.path() / "bare" / "QuellinWidgets.appex";
    // A recursive copy makes the last folder of its target but not those above it, so "bare" has
    // to exist first.
    fs::create_directories(appex.parent_path());
    fs::copy(kAppex, appex, fs::copy_options::recursive);
    fs::remove(appex / "libQuellinWidgetsLocale.so");
    for (const Case& c : kCases) {
        const ProcessResult result = launch(appex, c.arguments);
        if (!c.needsICU) {
            EXPECT_EQ(result.exitStatus, 0) << c.name << ": " << result.standardError;
            EXPECT_FALSE(result.standardOutput.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(result.exitStatus, kRequestFault) << c.name << ": " << result.standardError;
        EXPECT_NE(result.standardError.find("cannot load the locale library"), std::string::npos)
            << c.name << ": " << result.standardError;
        EXPECT_NE(result.standardError.find("libQuellinWidgetsLocale.so"), std::string::npos)
            << c.name << ": names the missing file: " << result.standardError;
        // A failed request must leave no partial answer for a caller to read.
        EXPECT_TRUE(result.standardOutput.empty()) << c.name;
    }
}

}  // namespace
