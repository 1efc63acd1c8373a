// The drawing half of the bundle through the real launcher: requests that only read the
// snapshot never map Pango or Cairo, and a bundle without its drawing library refuses every
// request that draws with its own exit status, before it writes anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::runProcess;

// Both directories come from macros the build has to define. Tests run the programs there but
// leave the folders alone: bundleWithoutDrawing removes the library from a copy.
const fs::path kAppex = QUELLIN_APPEX_DIR;
const fs::path kToolBundle = QUELLIN_TOOL_DIR;
constexpr int kDrawingUnavailable = 69;
// The adjacent raw strings join into one JSON object. Its status text is searched for at the end
// of the last test, so the two must change together.
constexpr const char* kRunning =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";

class DrawingLibrary : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;

    void SetUp() override {
        const ProcessResult written = runProcess(
            {(kToolBundle / "quellin-snapshot").string(), "write"}, environment(), kRunning);
        ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    }

    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", (scratch.path() / "data").string()},
                {"LANG", "en_US.UTF-8"},
                {"TZ", "UTC"}};
    }

    [[nodiscard]] ProcessResult launch(const fs::path& appex, std::vector<std::string> arguments,
                                       std::map<std::string, std::string> extra = {}) const {
        arguments.insert(arguments.begin(), (appex / "quellin-widgets").string());
        for (const char* pinned : {"--now", "2025-12-15T14:00:30Z", "--locale", "en_US"})
            arguments.push_back(pinned);
        std::map<std::string, std::string> variables = environment();
        variables.insert(extra.begin(), extra.end());
        return runProcess(arguments, variables);
    }

    /// A copy of the built bundle without libQuellinWidgetsDrawing.so.
    [[nodiscard]] fs::path bundleWithoutDrawing() const {
        const fs::path appex = scratch.path() / "bare" / "QuellinWidgets.appex";
        // Creates just the parent; the recursive copy makes the bundle folder itself. Without an
        // overwrite option, a second call in one test would throw on the files already copied.
        fs::create_directories(appex.parent_path());
        fs::copy(kAppex, appex, fs::copy_options::recursive);
        fs::remove(appex / "libQuellinWidgetsDrawing.so");
        return appex;
    }
};

TEST_F(DrawingLibrary, RequestsThatDrawNothingNeverMapPangoOrCairo) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool draws;
    };
    const Case cases[] = {
        {"timeline", {"timeline"}, false},
        {"timeline of one family",
         {"timeline", "--family", "systemSmall", "--scheme", "dark"},
         false},
        {"describe", {"describe"}, false},
        {"placeholder", {"placeholder"}, false},
        {"snapshot", {"snapshot"}, false},
        {"gallery snapshot", {"snapshot", "--preview"}, false},
        // The control: the trace does show the libraries when a request draws.
        {"render", {"render", "--family", "systemSmall"}, true},
    };
    for (const Case& c : cases) {
        // The dynamic loader names every library it maps, the ones opened later on included.
        const ProcessResult result = launch(kAppex, c.arguments, {{"LD_DEBUG", "files"}});
        ASSERT_EQ(result.exitStatus, 0) << c.name << ": " << result.standardError;
        // System libraries are traced by name, ours by its path in the bundle.
        for (const char* mapped :
             {"file=libpango", "file=libcairo", "/libQuellinWidgetsDrawing.so ["}) {
            EXPECT_EQ(result.standardError.find(mapped) != std::string::npos, c.draws)
                << c.name << ": " << mapped;
        }
    }
}

TEST_F(DrawingLibrary, WithoutItRequestsThatDrawFailBeforeWritingAnything) {
    const fs::path appex = bundleWithoutDrawing();
    const fs::path out = scratch.path() / "out";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"tree", {"render", "--family", "systemSmall"}},
        {"tree to a file",
         {"render", "--family", "systemSmall", "--out", (out / "tree.json").string()}},
        {"pictures of every family",
         {"render", "--format", "png", "--out", (out / "pictures").string()}},
        {"one picture",
         {"render", "--family", "systemSmall", "--format", "svg", "--out",
          (out / "s.svg").string()}},
        {"tap", {"tap", "--family", "systemSmall", "--at", "40,40"}},
        {"gallery", {"preview", "--out", (out / "gallery").string()}},
        {"timeline with pictures", {"timeline", "--pictures", (out / "timeline").string()}},
    };
    for (const Case& c : cases) {
        const ProcessResult result = launch(appex, c.arguments);
        EXPECT_EQ(result.exitStatus, kDrawingUnavailable) << c.name << ": " << result.standardError;
        EXPECT_NE(result.standardError.find("cannot load the drawing library"), std::string::npos)
            << c.name << ": " << result.standardError;
        EXPECT_NE(result.standardError.find("libQuellinWidgetsDrawing.so"), std::string::npos)
            << c.name << ": names the missing file: " << result.standardError;
        EXPECT_TRUE(result.standardOutput.empty()) << c.name;
        EXPECT_FALSE(fs::exists(out)) << c.name << ": nothing written";
    }
    // What needs no drawing still works in that bundle.
    const ProcessResult timeline = launch(appex, {"timeline"});
    EXPECT_EQ(timeline.exitStatus, 0) << timeline.standardError;
    EXPECT_NE(timeline.standardOutput.find("\"Spoofing\""), std::string::npos)
        << timeline.standardOutput;
}

}  // namespace
