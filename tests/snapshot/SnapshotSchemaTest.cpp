// The snapshot document's JSON Schema (data/schema) against the widget's own reading of the
// shared file, on one table of documents: what the schema accepts the store reads, and what it
// refuses the store refuses, but for the rules beside the schema (its reading rules), each of
// which the schema cannot express and the rules' file states. The schema's verdicts come from
// a real validator, Debian's python3-jsonschema, on the metaschema-checked schema.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// This must be a full path, because runProcess hands it to posix_spawn, which does not search
// PATH.
constexpr const char* kPython = "/usr/bin/python3";

// The document the variations start from. An ordered_json keeps its members in this order, so the
// text that dump() gives begins with updatedAt and can be cut and spliced at either brace.
const ordered_json kRunning = ordered_json::parse(
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})");
// The members that documents() both removes and sets to null, one at a time. The member remaining
// is not among them and has rows of its own.
const char* const kRequired[] = {"updatedAt", "status", "routeState", "hasRoute",
                                 "distance",  "mode",   "progress",   "appearance"};

/// One document, and, when the store refuses what the schema accepts, the heading of the
/// reading rule that says why.
struct Case {
    std::string name;
    std::string document;
    // While this is null, schema and store must agree. When it is set, the schema must accept the
    // document, the store must refuse it, and the rules' file must contain this exact text,
    // asterisks included.
    const char* rule = nullptr;
};

// Gives the running example with one member changed. A null pointer removes the member, while the
// text "null" sets it to JSON null. The value is parsed as JSON, so a text needs its own quotes,
// and input the parser refuses throws: that is why NaN, 1e400 and the lone surrogate are spliced
// in as raw text instead.
std::string withMember(const std::string& key, const char* value) {
    ordered_json document = kRunning;
    if (value == nullptr) {
        document.erase(key);
    } else {
        document[key] = ordered_json::parse(value);
    }
    return document.dump();
}

// The spliced rows cut off one brace: substr(1) drops the opening one, so {"status":7, can go in
// front and leave status in the document twice, and size() - 1 drops the closing one, so members
// can follow. In the row for the size rule, the status alone takes 16386 bytes with its quotes,
// already past the store's 16384.
std::vector<Case> documents() {
    std::vector<Case> cases = {
        {"the running example", kRunning.dump()},
        {"the empty snapshot", *foundation::JSONEncoder().encode(QuellinWidgetSnapshot::empty())},
        {"remaining missing", withMember("remaining", nullptr)},
        {"remaining null", withMember("remaining", "null")},
        {"remaining as a text", withMember("remaining", R"("900")")},
        {"remaining negative", withMember("remaining", "-5")},
        {"hasRoute as 1", withMember("hasRoute", "1")},
        {"hasRoute as a text", withMember("hasRoute", R"("true")")},
        {"progress as a text", withMember("progress", R"("0.35")")},
        {"progress 2", withMember("progress", "2")},
        {"progress with an exponent", withMember("progress", "3.5E-1")},
        {"updatedAt as a date text", withMember("updatedAt", R"("2025-12-15T14:00:00Z")")},
        {"updatedAt as a Unix time", withMember("updatedAt", "1767225600")},
        {"updatedAt an integer beyond 64 bits",
         withMember("updatedAt", "123456789012345678901234567890")},
        {"updatedAt as true", withMember("updatedAt", "true")},
        {"status as a number", withMember("status", "7")},
        {"status as an array", withMember("status", R"(["Spoofing"])")},
        {"status as an object", withMember("status", R"({"text":"Spoofing"})")},
        {"appearance as false", withMember("appearance", "false")},
        {"a route state the widget gives no meaning", withMember("routeState", R"("flying")")},
        {"a member a newer app added", withMember("battery", R"({"level":0.8})")},
        {"an empty object", "{}"},
        {"a top-level array", "[" + kRunning.dump() + "]"},
        {"a bare string", R"("Spoofing")"},
        {"null", "null"},
        {"a repeated key, the last one right", R"({"status":7,)" + kRunning.dump().substr(1)},
        {"a repeated key, the last one wrong",
         kRunning.dump().substr(0, kRunning.dump().size() - 1) + R"(,"status":7})"},
        {"NaN", R"({"progress":NaN,)" + withMember("progress", nullptr).substr(1)},
        {"a trailing comma", kRunning.dump().substr(0, kRunning.dump().size() - 1) + ",}"},
        {"a status of 16 KiB, the file over the limit",
         withMember("status", ("\"" + std::string(16384, 'x') + "\"").c_str()), "**Size.**"},
        {"half a surrogate pair",
         withMember("status", nullptr).substr(0, 1) + R"("status":"\ud800",)" +
             withMember("status", nullptr).substr(1),
         "**UTF-8.**"},
        {"a number beyond the float's range",
         withMember("progress", nullptr).substr(0, 1) + R"("progress":1e400,)" +
             withMember("progress", nullptr).substr(1),
         "**Numbers**"},
    };
    // Each key adds two rows without a rule, so on a missing or null member the two readings have
    // to agree.
    for (const char* key : kRequired) {
        cases.push_back({std::string("no ") + key, withMember(key, nullptr)});
        cases.push_back({std::string(key) + " null", withMember(key, "null")});
    }
    return cases;
}

class SnapshotSchema : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory dataHome;
    // Declared after dataHome because its initializer reads that folder's path; members are built
    // in the order of declaration.
    testing_support::ScopedEnvironmentVariable xdg{"XDG_DATA_HOME", dataHome.path().string()};
    // A path cannot be built from the null that getenv gives for an unset variable, so that
    // becomes an empty path, which the test reports first.
    fs::path source = std::getenv("QUELLIN_SOURCE_DIR") ? std::getenv("QUELLIN_SOURCE_DIR") : "";

    /// Whether the store reads `document` from the shared file, as the widget does.
    [[nodiscard]] bool storeReads(const std::string& document) const {
        const fs::path file = QuellinWidgetStore::snapshotURL()->fileSystemPath();
        // Truncating keeps the tail of a longer earlier document out of this one. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before the store
        // opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << document;
        return QuellinWidgetStore::read().has_value();
    }
};

TEST_F(SnapshotSchema, AcceptsWhatTheStoreReadsAndNothingElse) {
    ASSERT_FALSE(source.empty()) << "QUELLIN_SOURCE_DIR names the source tree";
    // The existence test comes first because runProcess throws when a program cannot be started. A
    // Python that starts but lacks the module exits with a nonzero status, and the test is then
    // skipped, not failed.
    if (!fs::exists(kPython) ||
        testing_support::runProcess({kPython, "-c", "import jsonschema"}).exitStatus != 0) {
        GTEST_SKIP() << "Debian's python3-jsonschema is not installed";
    }
    const fs::path schema = source / "data/schema/WidgetSnapshot.schema.json";
    const std::string rules =
        testing_support::readFile(source / "data/schema/WidgetSnapshot.reading-rules.md");
    const std::vector<Case> cases = documents();

    ordered_json request{{"schema", schema.string()}, {"documents", ordered_json::array()}};
    // Each document travels as a JSON string, not as a nested value, so a repeated key, a trailing
    // comma or NaN reaches the validator as it was written. One process judges the whole table.
    for (const Case& c : cases) request["documents"].push_back(c.document);
    const testing_support::ProcessResult verdicts = testing_support::runProcess(
        {kPython, (source / "tests/snapshot/schema-verdicts.py").string()}, {}, request.dump());
    ASSERT_EQ(verdicts.exitStatus, 0) << verdicts.standardError;
    std::istringstream lines(verdicts.standardOutput);

    for (const Case& c : cases) {
        std::string verdict;
        // Verdicts are matched to cases by position alone, one line each in the order sent, so a
        // missing line ends the test.
        ASSERT_TRUE(std::getline(lines, verdict)) << c.name << ": no verdict";
        // A line other than "valid" counts as a refusal, and its text appears in the failure
        // message.
        const bool schemaAccepts = verdict == "valid";
        const bool storeAccepts = storeReads(c.document);
        if (c.rule == nullptr) {
            EXPECT_EQ(schemaAccepts, storeAccepts)
                << c.name << ": the schema says " << verdict << ", the store "
                << (storeAccepts ? "reads it" : "refuses it");
        } else {
            EXPECT_TRUE(schemaAccepts) << c.name << ": " << verdict;
            EXPECT_FALSE(storeAccepts) << c.name << ": the store reads it, against " << c.rule;
            EXPECT_NE(rules.find(c.rule), std::string::npos)
                << c.name << ": the reading rules state no " << c.rule;
        }
    }
}

}  // namespace
