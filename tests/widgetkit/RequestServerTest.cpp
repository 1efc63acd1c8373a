// The host's command line, served in-process against the real widget declaration.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "QuellinWidgets/platform/widgetkit/RequestServer.hpp"
#include "QuellinWidgets/timeline/QuellinRouteWidget.hpp"
#include "foundation/PinnedClock.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using nlohmann::json;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TemporaryDirectory;

// What one served request leaves behind: the exit status and the text of each stream, kept apart
// so that a test can check that a refusal writes to `err` and nothing to `out`.
struct HostRun {
    int status;
    std::string out;
    std::string err;
};

class Host : public ::testing::Test {
  protected:
    TemporaryDirectory dataHome;
    // Must stay declared after `dataHome`: members are built in order and this initialiser reads
    // its path. Destruction runs in reverse, so the variable is dropped before the folder it
    // points to.
    ScopedEnvironmentVariable xdg{"XDG_DATA_HOME", dataHome.path().string()};

    // `--now` pins the process clock, as it would in a host process of its own.
    void TearDown() override { foundation::unpinNow(); }

    // Takes the arguments without the program's name and puts that in front, as argv has it. The
    // vector is a copy, so the insertion does not touch the caller's list.
    static HostRun run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "quellin-widgets");
        std::ostringstream out, err;
        const int status =
            widgetkit::serveRequest(QuellinRouteWidget().body().erased(), arguments, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(Host, DescribesTheDeclaration) {
    const HostRun result = run({"describe", "--locale", "en_US"});
    // An assertion, not an expectation: `json::parse` throws on text that is not JSON, and
    // stopping here shows the host's own error message instead.
    ASSERT_EQ(result.status, 0) << result.err;
    const json description = json::parse(result.out);
    EXPECT_EQ(description["kind"], "QuellinRouteWidget");
    // Checked against the snapshot type as well as the literal above, so the declaration and the
    // snapshot cannot drift apart in the kind they use.
    EXPECT_EQ(description["kind"], QuellinWidgetSnapshot::kind());
    EXPECT_EQ(description["displayName"], "Quellin route");
    EXPECT_EQ(description["description"],
              "Quick access to Map and Routes. Shared status is available in builds with widget "
              "sharing enabled.");
    // JSON arrays compare in order, so this fixes the order of the families too. The render of
    // every family relies on it when it looks for `accessoryInline` at index 2.
    EXPECT_EQ(description["supportedFamilies"],
              json({"systemSmall", "systemMedium", "accessoryInline", "accessoryCircular",
                    "accessoryRectangular"}));
}

TEST_F(Host, BadArgumentsAreNamedAndExitWithStatus2) {
    struct Case {
        std::vector<std::string> arguments;
        const char* named;
    };
    // `named` is the text the error must contain: the option at fault, or the offending word
    // itself for an unknown subcommand. Month 13 has the right shape but is no date, and entry 7
    // is a valid number but lies beyond the single entry an empty data folder gives.
    const Case cases[] = {
        {{}, "subcommand"},
        {{"explode"}, "explode"},
        {{"render", "--family", "systemHuge"}, "--family"},
        {{"render", "--scheme", "purple"}, "--scheme"},
        {{"render", "--format", "gif"}, "--format"},
        {{"timeline", "--now", "yesterday"}, "--now"},
        {{"timeline", "--now", "2025-13-01T00:00:00Z"}, "--now"},
        {{"render", "--time-zone", "Mars/Olympus"}, "--time-zone"},
        {{"render", "--locale", "zz_ZZ"}, "--locale"},
        {{"render", "--entry", "first"}, "--entry"},
        {{"render", "--entry", "7"}, "--entry"},
        {{"describe", "--frobnicate"}, "--frobnicate"},
    };
    for (const Case& c : cases) {
        const HostRun result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << c.named << ": " << result.err;
        EXPECT_TRUE(result.out.empty()) << c.named;
    }
}

TEST_F(Host, TimelineOfAMissingFileIsOneEmptyEntry) {
    // 14:00 UTC on 15 December 2025 is 9114 days and 50400 seconds after 1 January 2001, the
    // reference date: 9114 * 86400 + 50400 = 787500000.
    const HostRun result = run({"timeline", "--now", "2025-12-15T14:00:00Z"});
    ASSERT_EQ(result.status, 0) << result.err;
    const json timeline = json::parse(result.out);
    ASSERT_EQ(timeline["entries"].size(), 1u);
    EXPECT_EQ(timeline["entries"][0]["date"], 787500000);
    EXPECT_EQ(timeline["entries"][0]["snapshot"]["status"], "Open Quellin");
    // The key must be absent; a null value would still count as contained.
    EXPECT_FALSE(timeline["entries"][0]["snapshot"].contains("remaining"));
    // 900 seconds after the pinned time, so a quarter of an hour.
    EXPECT_EQ(timeline["reloadAfter"], 787500900);
}

TEST_F(Host, RendersEveryFamilyAsATree) {
    const HostRun result = run({"render", "--family", "all", "--now", "2025-12-15T14:00:00Z",
                                "--locale", "en_US", "--time-zone", "UTC"});
    ASSERT_EQ(result.status, 0) << result.err;
    const json renders = json::parse(result.out);
    // Several families come back as an array with one object for each; a single family, in the
    // next test, comes back as a bare object.
    ASSERT_EQ(renders.size(), 5u);
    for (const json& render : renders) {
        EXPECT_EQ(render["colorScheme"], "light");
        EXPECT_EQ(render["date"], 787500000);
        EXPECT_EQ(render["tree"]["type"], "Group") << render["family"];
        EXPECT_EQ(render["tree"]["modifiers"]["widgetURL"], "quellin://routes") << render["family"];
        EXPECT_EQ(render["tree"]["modifiers"]["privacySensitive"], true) << render["family"];
    }
    EXPECT_EQ(renders[2]["family"], "accessoryInline");
    EXPECT_EQ(renders[2]["tree"]["children"][0]["title"], "Open Quellin");
}

TEST_F(Host, RendersOneFamilyAsAnObjectAndAsAnOutline) {
    const HostRun tree = run({"render", "--family", "accessoryRectangular", "--scheme", "dark",
                              "--entry", "placeholder", "--now", "2025-12-15T14:00:00Z", "--locale",
                              "en_US", "--time-zone", "UTC"});
    ASSERT_EQ(tree.status, 0) << tree.err;
    const json render = json::parse(tree.out);
    EXPECT_EQ(render["family"], "accessoryRectangular");
    EXPECT_EQ(render["colorScheme"], "dark");
    const json& rows = render["tree"]["children"][0]["children"];
    // Checked before the rows are indexed, since reading past the end of a const JSON array is
    // undefined.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["text"], "Quellin");
    EXPECT_EQ(rows[0]["textKind"], "localized");
    EXPECT_EQ(rows[1]["text"], "Route paused");
    EXPECT_EQ(rows[1]["textKind"], "verbatim");
    // The escape is the narrow no-break space between the time and PM. Locale and zone are both
    // pinned, otherwise 14:00 UTC could read differently on another machine.
    EXPECT_EQ(rows[2]["text"], "2:00\u202fPM");
    EXPECT_EQ(rows[2]["textKind"], "time");

    // An outline is not JSON, so it is searched for fragments and its exact layout stays free to
    // change.
    const HostRun outline =
        run({"render", "--family", "systemMedium", "--format", "outline", "--entry", "preview",
             "--now", "2025-12-15T14:00:00Z", "--locale", "en_US", "--time-zone", "UTC"});
    ASSERT_EQ(outline.status, 0) << outline.err;
    EXPECT_NE(outline.out.find("systemMedium"), std::string::npos);
    EXPECT_NE(outline.out.find("Route paused"), std::string::npos) << outline.out;
    EXPECT_NE(outline.out.find("15:00 left"), std::string::npos) << outline.out;
    EXPECT_NE(outline.out.find("quellin://map"), std::string::npos) << outline.out;
}

TEST_F(Host, WritesToAFileWithOut) {
    const std::string target = (dataHome.path() / "describe.json").string();
    const HostRun result = run({"describe", "--out", target});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.empty());
    EXPECT_EQ(json::parse(testing_support::readFile(target))["kind"], "QuellinRouteWidget");

    // The folder `missing` is never created, so the file cannot be opened. That failure shows up
    // only when writing, yet it is reported like a bad argument: status 2 and the option's name.
    const HostRun bad =
        run({"describe", "--out", (dataHome.path() / "missing" / "x.json").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--out"), std::string::npos);
}

}  // namespace
