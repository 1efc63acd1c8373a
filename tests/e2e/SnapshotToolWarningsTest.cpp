// `quellin-snapshot write` and the values that are legal but almost surely wrong: each is
// written as the store writes it, and named on standard error with what the widget will make
// of it; a sound snapshot is written without a word.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;

const fs::path kTool = fs::path(QUELLIN_TOOL_DIR) / "quellin-snapshot";

/// Standard error's lines that are warnings.
std::vector<std::string> warnings(const std::string& standardError) {
    std::vector<std::string> found;
    std::istringstream lines(standardError);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 tests the start of the line only, so a warning prefix quoted
        // further along a line is not counted.
        if (line.rfind("quellin-snapshot: warning: ", 0) == 0) found.push_back(line);
    }
    return found;
}

TEST(SnapshotToolWarnings, DoubtfulValuesAreWrittenAndNamed) {
    // Seconds since 1970 with their fraction, taken once so that all documents below are built
    // from the same moment.
    const double unixNow =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const json sound = json::parse(
        R"({"status":"Walking","routeState":"running","hasRoute":true,"distance":"2.40 km",)"
        R"("mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})");
    // Builds a whole document for standard input with one value changed. updatedAt counts from
    // 2001, 978307200 seconds after the Unix epoch, and is set a minute back so that it is not in
    // the future. The key is assigned last on purpose: document("updatedAt", unixNow) has to
    // replace that sound time.
    const auto document = [&](const char* key, const json& value) {
        json changed = sound;
        changed["updatedAt"] = unixNow - 978307200 - 60;
        changed[key] = value;
        return changed.dump();
    };
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // after "write"; none: `input` on standard input
        std::string input;
        // Kept apart from the number of phrases in `said`, because one warning can hold several:
        // the Unix time case expects one warning and three phrases.
        std::size_t warned;             // how many values are named
        std::vector<std::string> said;  // what the warnings say
    };
    // The first two cases hold the limits that must pass silently: progress 1, progress 0 and
    // remaining 0. A Unix time taken as a count from 2001 lands about 31 years ahead, hence "more
    // than a day after now". For the report dated 2099, the Unix time 4070908800 less 978307200
    // gives the 3092601600 in the message.
    const Case cases[] = {
        {"a sound snapshot",
         {"--status", "Walking", "--route-state", "paused", "--progress", "1"},
         "",
         0,
         {}},
        {"the boundaries",
         {"--progress", "0", "--remaining", "0", "--appearance", "light"},
         "",
         0,
         {}},
        {"updatedAt as a Unix time",
         {},
         document("updatedAt", unixNow),
         1,
         {"more than a day after now", "As a Unix time it would be",
          "(the Unix time - 978307200)"}},
        {"a report dated 2099",
         {"--updated-at", "2099-01-01T00:00:00Z"},
         "",
         1,
         {"updatedAt 3092601600 is 2099-01-01T00:00:00Z, more than a day after now"}},
        {"progress 2",
         {"--progress", "2"},
         "",
         1,
         {"progress 2 is outside 0 to 1; the widget shows it as 1"}},
        {"progress below 0",
         {},
         document("progress", -0.5),
         1,
         {"progress -0.5 is outside 0 to 1; the widget shows it as 0"}},
        {"a negative remaining time",
         {"--remaining", "-5"},
         "",
         1,
         {"remaining -5 is negative; the widget shows no time left"}},
        {"a route state the widget does not know",
         {"--route-state", "flying"},
         "",
         1,
         {"routeState \"flying\" means nothing to the widget, which takes it for ready"}},
        {"a route state in capitals",
         {},
         document("routeState", "Running"),
         1,
         {"routeState \"Running\"", "case included: \"running\"?"}},
        {"an appearance the widget does not know",
         {"--appearance", "Dark"},
         "",
         1,
         {"appearance \"Dark\" means nothing to the widget, which draws the light palette"}},
        {"three at once",
         {"--progress", "7", "--remaining", "-1", "--route-state", "done"},
         "",
         3,
         {"routeState \"done\"", "progress 7", "remaining -1"}},
    };
    for (const Case& c : cases) {
        // A new data home for each case, so that the `read` below can only return what this case
        // wrote.
        const testing_support::TemporaryDirectory dataHome;
        const std::map<std::string, std::string> environment{
            {"XDG_DATA_HOME", dataHome.path().string()}};
        std::vector<std::string> command{kTool.string(), "write"};
        // With no arguments the command stays a bare `write`, and the document comes from standard
        // input.
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult written = runProcess(command, environment, c.input);
        EXPECT_EQ(written.exitStatus, 0) << c.name << ": " << written.standardError;
        const std::vector<std::string> told = warnings(written.standardError);
        // The exact count makes an unexpected extra warning fail, which the search for phrases
        // alone would miss.
        EXPECT_EQ(told.size(), c.warned) << c.name << ": " << written.standardError;
        if (c.warned == 0) {
            // Stricter than a count of 0: a sound snapshot may not cause any other line on
            // standard error either.
            EXPECT_EQ(written.standardError, "") << c.name;
        }
        for (const std::string& said : c.said) {
            EXPECT_NE(written.standardError.find(said), std::string::npos)
                << c.name << ": " << written.standardError << " does not say " << said;
        }

        // Written all the same, as the store writes it.
        const ProcessResult read = runProcess({kTool.string(), "read"}, environment);
        // Doubtful values must stay readable, unlike the unusable snapshots that make `read` exit
        // with 1.
        ASSERT_EQ(read.exitStatus, 0) << c.name << ": " << read.standardError;
        if (!c.input.empty()) {
            // Only cases with a document on standard input have a whole one to compare with.
            // Equality means that the value was stored unaltered: progress -0.5 comes back as
            // -0.5, not as the 0 that the widget shows.
            EXPECT_EQ(json::parse(read.standardOutput), json::parse(c.input)) << c.name;
        }
    }
}

}  // namespace
