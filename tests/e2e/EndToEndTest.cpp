// The real launcher and the real companion tool as child processes, on real files under a
// temporary XDG_DATA_HOME. Cases that need another Info dictionary run copies of the programs
// from bundle folders of their own.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "e2e/CopiedBundles.hpp"
#include "support/ChildProcess.hpp"
#include "support/HeldLock.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;
using testing_support::TemporaryDirectory;

// Runs the launcher and the companion tool as separate processes and judges them by exit status,
// standard output, standard error and the files they leave. The two programs share nothing but the
// data folder under the fixture's temporary directory, so a snapshot written by the tool reaches
// the widget through the app group's container on disk. Most refusal tests first write a good
// document, then provoke the failure and read the file back to show that it survived. Throughout,
// status 2 stands for input or arguments that are refused, and status 1 for a snapshot or
// container that cannot be had.
const fs::path kAppex = QUELLIN_APPEX_DIR;
const fs::path kToolBundle = QUELLIN_TOOL_DIR;
// Thirty seconds after the updatedAt of kRunning: 787500000 counts seconds from 2001-01-01 UTC and
// is 14:00:00Z on this day. Timeline dates expected below are derived from this pair, so change
// both together.
constexpr const char* kNow = "2025-12-15T14:00:30Z";
constexpr const char* kRunning =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";

// Each test gets a fresh scratch directory and therefore starts with no snapshot. What one call
// writes stays for the later calls of the same test, so the order of calls within a test matters.
class EndToEnd : public ::testing::Test {
  protected:
    TemporaryDirectory scratch;
    // Built from scratch, so it has to be declared after it: members are initialised in order of
    // declaration. The folder is only named here, not created, and one test relies on its absence.
    fs::path dataHome = scratch.path() / "data";

    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", dataHome.string()}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    }
    // Takes the arguments without the program name and puts the launcher's path in front. Passing
    // another appex runs a copied bundle on the same data folder, since the environment does not
    // depend on the bundle.
    ProcessResult widget(std::vector<std::string> arguments, const fs::path& appex = kAppex) const {
        arguments.insert(arguments.begin(), (appex / "quellin-widgets").string());
        return runProcess(arguments, environment());
    }
    // Without an input argument the tool gets empty text as its standard input, which suits the
    // commands and flags that take no document from there.
    ProcessResult tool(std::vector<std::string> arguments, const std::string& input = {},
                       const fs::path& bundle = kToolBundle) const {
        arguments.insert(arguments.begin(), (bundle / "quellin-snapshot").string());
        return runProcess(arguments, environment(), input);
    }

    using Bundles = e2e_support::CopiedBundles;
    // The entry is the property list fragment itself, key and value together, not the bare group
    // name. That lets a test leave the key out with an empty text or give it a value of the wrong
    // type.
    [[nodiscard]] Bundles bundlesWith(const std::string& name,
                                      const std::string& appGroupEntry) const {
        return e2e_support::copyBundles(scratch, name, appGroupEntry);
    }
};

TEST_F(EndToEnd, ToolWritesWhatTheWidgetShows) {
    const ProcessResult written = tool({"write"}, kRunning);
    ASSERT_EQ(written.exitStatus, 0) << written.standardError;

    const ProcessResult where = tool({"where"});
    ASSERT_EQ(where.exitStatus, 0) << where.standardError;
    EXPECT_EQ(where.standardOutput,
              (dataHome / "group-containers" / QUELLIN_APP_GROUP / "WidgetSnapshot.json").string() +
                  "\n");

    const ProcessResult read = tool({"read"});
    ASSERT_EQ(read.exitStatus, 0) << read.standardError;
    // Parsed documents are compared, so member order and spacing may differ from kRunning without
    // failing the test.
    EXPECT_EQ(json::parse(read.standardOutput), json::parse(kRunning));

    const ProcessResult timeline = widget({"timeline", "--now", kNow});
    ASSERT_EQ(timeline.exitStatus, 0) << timeline.standardError;
    const json document = json::parse(timeline.standardOutput);
    // The first entry is dated at kNow, 787500000 + 30. The second comes 120 seconds after
    // updatedAt, not after kNow, and the reload time is kNow + 900 = 787500930.
    ASSERT_EQ(document["entries"].size(), 2u);
    EXPECT_EQ(document["entries"][0]["date"], 787500030);
    EXPECT_EQ(document["entries"][0]["snapshot"], json::parse(kRunning));
    EXPECT_EQ(document["entries"][1]["date"], 787500120);
    EXPECT_EQ(document["reloadAfter"], 787500930);

    const ProcessResult render = widget({"render", "--family", "systemMedium", "--now", kNow,
                                         "--locale", "en_US", "--time-zone", "UTC"});
    ASSERT_EQ(render.exitStatus, 0) << render.standardError;
    EXPECT_NE(render.standardOutput.find("\"Route running\""), std::string::npos);
    // The snapshot's remaining value of 900 seconds, shown as minutes and seconds.
    EXPECT_NE(render.standardOutput.find("\"15:00 left\""), std::string::npos);
}

TEST_F(EndToEnd, ToolRefusesBadDocumentsAndKeepsTheOldFile) {
    ASSERT_EQ(tool({"write"}, kRunning).exitStatus, 0);
    // One input for each way to fail: no JSON at all, an object without its members, a member of
    // the wrong type, and valid JSON that is not an object.
    const char* bad[] = {"", "{}", R"({"updatedAt":"today"})", "[1]"};
    for (const char* input : bad) {
        const ProcessResult result = tool({"write"}, input);
        EXPECT_EQ(result.exitStatus, 2) << input;
        EXPECT_NE(result.standardError.find("not a valid snapshot document"), std::string::npos)
            << input;
    }
    EXPECT_EQ(json::parse(tool({"read"}).standardOutput), json::parse(kRunning));
}

TEST_F(EndToEnd, ToolRefusesADocumentTheWidgetWouldRefuseToRead) {
    ASSERT_EQ(tool({"write"}, kRunning).exitStatus, 0);
    // The tool writes the document compactly, so the length it checks is the encoded one: the
    // status alone makes the compact document longer than the widget reads.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
    };
    // The status value alone fills the 16384 bytes, so the quotes, member names and other values
    // around it are certain to push the document over.
    const std::string longStatus(16384, 'x');
    json longDocument = json::parse(kRunning);
    longDocument["status"] = longStatus;
    const Case cases[] = {
        {"from standard input", {"write"}, longDocument.dump()},
        {"from flags", {"write", "--status", longStatus}, {}},
    };
    for (const Case& c : cases) {
        const ProcessResult result = tool(c.arguments, c.input);
        EXPECT_EQ(result.exitStatus, 2) << c.name;
        EXPECT_NE(result.standardError.find("limit of 16384 bytes"), std::string::npos)
            << c.name << ": " << result.standardError;
        EXPECT_EQ(json::parse(tool({"read"}).standardOutput), json::parse(kRunning))
            << c.name << ": the old file stays";
    }
    // A long document within the limit is still written.
    json fitting = json::parse(kRunning);
    fitting["status"] = "";
    // With an empty status the dump measures everything except the text, so filling up the
    // difference gives a document of exactly 16000 bytes. This works because 'y' takes one byte
    // and needs no escaping.
    fitting["status"] = std::string(16000 - fitting.dump().size(), 'y');
    const ProcessResult written = tool({"write"}, fitting.dump());
    EXPECT_EQ(written.exitStatus, 0) << written.standardError;
}

// The limit here applies to the raw bytes on standard input, whitespace included, whereas the test
// above concerns the encoded document.
TEST_F(EndToEnd, ToolReadsNoMoreOfStandardInputThanTheLimitAndOneByte) {
    ASSERT_EQ(tool({"write"}, kRunning).exitStatus, 0);
    // A gigabyte of zeros, sparse, as standard input: the shell that gives it to the tool keeps
    // the same open file, so its offset afterwards tells how much the tool read.
    const fs::path endless = scratch.path() / "zeros";
    scratch.write("zeros", "");
    fs::resize_file(endless, 1ull << 30);
    // After the -c script, sh takes the next argument as $0 and the one after as $1, hence the
    // tool and the file. The duplicated descriptor shares its offset with descriptor 3, whose
    // position sed prints from the shell's own fdinfo. The tool's status is saved first, because
    // sed would overwrite $?.
    const ProcessResult fromFile =
        runProcess({"/bin/sh", "-c",
                    "exec 3< \"$1\"; \"$0\" write <&3; status=$?; "
                    "sed -n 's/^pos:[[:space:]]*//p' /proc/$$/fdinfo/3; exit $status",
                    (kToolBundle / "quellin-snapshot").string(), endless.string()},
                   environment());
    EXPECT_EQ(fromFile.exitStatus, 2) << fromFile.standardError;
    EXPECT_NE(fromFile.standardError.find("standard input holds more than the widget's limit of "
                                          "16384 bytes"),
              std::string::npos)
        << fromFile.standardError;
    // The limit and one byte, give or take the stream's read-ahead.
    EXPECT_LE(std::stoull(fromFile.standardOutput), 16385u + 65536u) << fromFile.standardOutput;

    // /dev/zero never reports an end of file, so a tool that read to the end before checking the
    // length would never return.
    const ProcessResult fromDevice = runProcess({"/bin/sh", "-c", "exec \"$0\" write < /dev/zero",
                                                 (kToolBundle / "quellin-snapshot").string()},
                                                environment());
    EXPECT_EQ(fromDevice.exitStatus, 2)
        << "an endless device ends too: " << fromDevice.standardError;
    EXPECT_EQ(json::parse(tool({"read"}).standardOutput), json::parse(kRunning))
        << "the old file stays";

    // A document padded to exactly the limit is taken; one more byte is not.
    std::string atLimit = kRunning;
    // Trailing spaces are legal after a JSON value, so the padding changes the length and not the
    // content.
    atLimit.resize(16384, ' ');
    EXPECT_EQ(tool({"write"}, atLimit).exitStatus, 0) << "exactly the limit";
    const ProcessResult over = tool({"write"}, atLimit + " ");
    EXPECT_EQ(over.exitStatus, 2);
    EXPECT_NE(over.standardError.find("more than the widget's limit"), std::string::npos)
        << over.standardError;
}

TEST_F(EndToEnd, AKilledWritersTemporaryFileGoesWithTheNextWriteButALiveWritersStays) {
    // Also creates the container, which the directory iterator below needs: it throws when the
    // folder does not exist.
    ASSERT_EQ(tool({"write"}, kRunning).exitStatus, 0);
    const fs::path container = dataHome / "group-containers" / QUELLIN_APP_GROUP;
    const auto temporaryFiles = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(container)) {
            // The leading dot and the dot after "json" keep the finished WidgetSnapshot.json out
            // of the list.
            if (entry.path().filename().string().starts_with(".WidgetSnapshot.json."))
                found.push_back(entry.path());
        }
        return found;
    };
    // The tool killed halfway through its write: under a file-size limit of a few kilobytes a
    // 16 KB document stops it with SIGXFSZ, which it does not catch, as SIGKILL would.
    json longer = json::parse(kRunning);
    longer["status"] = std::string(16000, 'x');
    // The shell counts the limit in blocks of 512 or 1024 bytes, so it falls at 2 or 4 KB, either
    // way inside the 16000-byte status. exec replaces the shell with the tool, so the signal ends
    // the very process that runProcess waits for.
    const ProcessResult killed = runProcess({"/bin/sh", "-c", "ulimit -f 4; exec \"$0\" write",
                                             (kToolBundle / "quellin-snapshot").string()},
                                            environment(), longer.dump());
    EXPECT_EQ(killed.exitStatus, 128 + SIGXFSZ) << killed.standardError;
    const std::vector<fs::path> left = temporaryFiles();
    ASSERT_EQ(left.size(), 1u) << "the killed write's temporary file";
    EXPECT_GT(fs::file_size(left.front()), 0u) << "cut off in the middle";

    // One a writer still holds, as it does until its rename.
    const fs::path held = scratch.write(
        fs::relative(container / ".WidgetSnapshot.json.Hd12Lv", scratch.path()), "half");
    {
        // The lock is what marks the file as in use. It lasts to the end of this block, and the
        // same file, unchanged but no longer locked, is then removed by the next write.
        const testing_support::HeldLock liveWriter(held);
        ASSERT_EQ(tool({"write"}, kRunning).exitStatus, 0);
        EXPECT_EQ(temporaryFiles(), std::vector<fs::path>{held})
            << "the killed writer's file is gone, the live one's stays";
    }
    ASSERT_EQ(tool({"write"}, kRunning).exitStatus, 0);
    EXPECT_TRUE(temporaryFiles().empty()) << "its writer is gone too";
    EXPECT_EQ(json::parse(tool({"read"}).standardOutput), json::parse(kRunning));
}

TEST_F(EndToEnd, ToolSaysWhichTextIsNotUTF8) {
    ASSERT_EQ(tool({"write"}, kRunning).exitStatus, 0);
    for (const char* flag : {"--status", "--route-state", "--distance", "--mode", "--appearance"}) {
        // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, so no decoder can accept this
        // text.
        const ProcessResult result = tool({"write", flag, "\xff\xfe"});
        EXPECT_EQ(result.exitStatus, 2) << flag;
        // The message names the JSON member, not the flag. Skipping two characters turns
        // "--status" into "status"; only "--route-state" differs by more than its dashes.
        const std::string member = flag == std::string("--route-state") ? "routeState" : flag + 2;
        EXPECT_NE(result.standardError.find("\"" + member + "\" is not UTF-8 text"),
                  std::string::npos)
            << flag << ": " << result.standardError;
        EXPECT_EQ(result.standardError.find("number"), std::string::npos)
            << flag << ": " << result.standardError;
    }
    EXPECT_EQ(json::parse(tool({"read"}).standardOutput), json::parse(kRunning))
        << "the old file stays";
}

TEST_F(EndToEnd, ToolWritesFromFlags) {
    const ProcessResult written =
        tool({"write", "--updated-at", "2025-12-15T14:00:00Z", "--status", "Driving",
              "--route-state", "running", "--has-route", "true", "--progress", "0.5"});
    ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    const json snapshot = json::parse(tool({"read"}).standardOutput);
    EXPECT_EQ(snapshot["updatedAt"], 787500000);
    EXPECT_EQ(snapshot["status"], "Driving");
    EXPECT_EQ(snapshot["mode"], "Walk") << "unset fields come from the empty snapshot";
    // A field that was not given is absent from the document, rather than written as null or zero.
    EXPECT_FALSE(snapshot.contains("remaining"));

    EXPECT_EQ(tool({"write", "--has-route", "yes"}).exitStatus, 2);
    EXPECT_EQ(tool({"write", "--updated-at", "soon"}).exitStatus, 2);
}

TEST_F(EndToEnd, ReadExplainsWhyThereIsNoSnapshot) {
    ProcessResult result = tool({"read"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.standardError.find("there is no file at"), std::string::npos)
        << result.standardError;

    const fs::path file = dataHome / "group-containers" / QUELLIN_APP_GROUP / "WidgetSnapshot.json";
    // Written directly, because the tool itself would refuse to store 16385 bytes, one more than
    // the limit.
    scratch.write(fs::relative(file, scratch.path()), std::string(16385, ' '));
    result = tool({"read"});
    EXPECT_NE(result.standardError.find("holds 16385 bytes, more than the 16384"),
              std::string::npos)
        << result.standardError;

    scratch.write(fs::relative(file, scratch.path()), "{not json");
    result = tool({"read"});
    // Bytes are counted from 1: the brace is byte 1, and the 'n' that cannot follow it is byte 2.
    EXPECT_NE(result.standardError.find("not valid JSON at byte 2"), std::string::npos)
        << result.standardError;
}

TEST_F(EndToEnd, UnusableAppGroupsMeanNoSnapshotAndSilentWidget) {
    struct Case {
        const char* name;
        std::string entry;
        const char* explanation;
    };
    // Each explanation is a fragment of what "where" must print, so the cases check the reason
    // given and not just the refusal.
    const Case cases[] = {
        {"missing", "", "no QuellinAppGroup"},
        {"number", "<key>QuellinAppGroup</key><integer>7</integer>", "not a text"},
        {"blank before", "<key>QuellinAppGroup</key><string> group.a</string>", "does not begin"},
        {"capital", "<key>QuellinAppGroup</key><string>Group.a</string>", "does not begin"},
        {"unexpanded", "<key>QuellinAppGroup</key><string>group.$(TEAM)</string>", "unexpanded"},
        {"slash", "<key>QuellinAppGroup</key><string>group.a/../../b</string>",
         "no shared container"},
        {"dot dot", "<key>QuellinAppGroup</key><string>group./..</string>", "no shared container"},
    };
    for (const Case& c : cases) {
        const Bundles bundles = bundlesWith(std::string("bundle-") + c.name, c.entry);
        const ProcessResult where = tool({"where"}, {}, bundles.tool);
        EXPECT_EQ(where.exitStatus, 1) << c.name;
        EXPECT_NE(where.standardError.find(c.explanation), std::string::npos)
            << c.name << ": " << where.standardError;
        // The document is a good one, so status 1 rather than 2 shows that the group is at fault
        // and not the input.
        EXPECT_EQ(tool({"write"}, kRunning, bundles.tool).exitStatus, 1) << c.name;

        const ProcessResult timeline = widget({"timeline", "--now", kNow}, bundles.appex);
        ASSERT_EQ(timeline.exitStatus, 0) << c.name << timeline.standardError;
        // The same bundle problem that the tool explains must not disturb the widget: it succeeds,
        // prints nothing to standard error and shows its "Open Quellin" entry.
        EXPECT_TRUE(timeline.standardError.empty()) << c.name << ": the extension stays silent";
        EXPECT_EQ(json::parse(timeline.standardOutput)["entries"][0]["snapshot"]["status"],
                  "Open Quellin")
            << c.name;
    }
    // A refused group is refused before any container is asked for, so not even the data
    // folder is made: nothing is left on disk for a name the app group never allowed.
    EXPECT_FALSE(fs::exists(dataHome)) << "no folder at all";
    EXPECT_FALSE(fs::exists(scratch.path() / "b"));
}

TEST_F(EndToEnd, TwoBundlesOfOneGroupMeetInOneContainer) {
    const Bundles bundles =
        bundlesWith("shared", "<key>QuellinAppGroup</key><string>group.e2e.shared</string>");
    // The tool and the appex run from different folders, so only the group name in their Info
    // dictionaries can bring them to the same file.
    ASSERT_EQ(tool({"write"}, kRunning, bundles.tool).exitStatus, 0);
    const json timeline =
        json::parse(widget({"timeline", "--now", kNow}, bundles.appex).standardOutput);
    EXPECT_EQ(timeline["entries"][0]["snapshot"], json::parse(kRunning));
    // The build's own bundles use another group and see nothing.
    const json other = json::parse(widget({"timeline", "--now", kNow}).standardOutput);
    EXPECT_EQ(other["entries"][0]["snapshot"]["status"], "Open Quellin");
}

TEST_F(EndToEnd, HeaderFontComesFromTheBundleOrTheHostSaysSoOnce) {
    auto occurrences = [](const std::string& text, const std::string& word) {
        std::size_t count = 0;
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, at + 1))
            ++count;
        return count;
    };
    const std::string out = (scratch.path() / "pictures").string();
    const ProcessResult built = widget({"render", "--format", "png", "--out", out, "--now", kNow});
    ASSERT_EQ(built.exitStatus, 0) << built.standardError;
    // The font may or may not be part of the build, so the expected count follows what is really
    // in the bundle: no mention with the font, exactly one without it.
    const bool bundled = fs::exists(kAppex / "Fonts" / "Unbounded-Black.ttf");
    EXPECT_EQ(occurrences(built.standardError, "Unbounded-Black"), bundled ? 0u : 1u)
        << built.standardError;

    // A bundle without the font draws the header in the system font and says so once.
    const Bundles bare =
        bundlesWith("no-fonts", "<key>QuellinAppGroup</key><string>group.e2e.fonts</string>");
    const ProcessResult fallback =
        widget({"render", "--format", "png", "--out", out, "--now", kNow}, bare.appex);
    ASSERT_EQ(fallback.exitStatus, 0) << fallback.standardError;
    EXPECT_EQ(occurrences(fallback.standardError, "Unbounded-Black"), 1u) << fallback.standardError;
}

TEST_F(EndToEnd, LauncherReportsBadArgumentsWithStatus2) {
    const ProcessResult result = widget({"render", "--family", "nope"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.standardError.find("--family"), std::string::npos);
}

// The message has to give the actual length, so the test depends on nothing having been written
// before: with kRunning stored, the timeline would hold two entries.
TEST_F(EndToEnd, AnEntryPastTheTimelineIsRefusedWithTheTimelinesLength) {
    // No snapshot: the timeline holds the current entry alone.
    const ProcessResult result = widget({"render", "--entry", "3"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.standardError.find("--entry: the timeline has 1 entry; there is no entry 3"),
              std::string::npos)
        << result.standardError;
}

TEST_F(EndToEnd, LauncherWithoutItsLibraryFailsClearly) {
    const fs::path lonely = scratch.path() / "lonely";
    fs::create_directories(lonely);
    // Only the executable is copied, so its library is not beside it. copy_file does not create
    // the target folder, which is why that is made first.
    fs::copy_file(kAppex / "quellin-widgets", lonely / "quellin-widgets");
    const ProcessResult result = runProcess({(lonely / "quellin-widgets").string(), "describe"});
    EXPECT_EQ(result.exitStatus, 127);
    EXPECT_NE(result.standardError.find("cannot load the extension"), std::string::npos);
}

}  // namespace
