// The extension's answer to a timeline request with pictures, as the host reads it: a good
// answer with real picture files, and a table of answers the host must refuse (each keeps the
// last pictures on show and is reported as a bad answer). Also the command line that asks.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "host/ExtensionCommandLine.hpp"
#include "host/TimelineAnswer.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using host::PictureSettings;
using host::ReloadPolicy;
using Json = nlohmann::json;

// Writes an answer with its picture files to a temporary folder, has the host read it back, and
// checks either the parsed entries or the problem reported. Refusals start from the same good
// answer and spoil one thing, so each problem has a single cause. The reader is told which
// families and schemes were asked for and which folder must hold the files, and checks the answer
// against both. The last tests go the other way and compare the arguments built for the extension
// word by word. This picture is a PNG signature followed by plain text, which is enough because
// the reader does not decode images.
constexpr char kPNG[] = "\x89PNG\r\n\x1a\n rest of a picture";

class TimelineAnswerTest : public ::testing::Test {
protected:
    testing_support::TemporaryDirectory scratch;
    // Must stay below the scratch directory, because members are initialized in the order they are
    // declared. The path is made canonical so that links in the temporary path cannot make the
    // folder and its files look like different places. Only the parent is resolved: canonical
    // needs an existing path, and the request folder is created later, in SetUp.
    fs::path folder = fs::canonical(scratch.path()) / "request-1";
    // Two families in two schemes make four pictures per entry.
    PictureSettings asked = [] {
        PictureSettings settings;
        settings.families = {"systemSmall", "accessoryInline"};
        settings.schemes = {"light", "dark"};
        return settings;
    }();

    void SetUp() override { fs::create_directories(folder); }

    /// An answer as the extension gives it: two entries with every picture asked for, written.
    Json goodAnswer() const {
        Json entries = Json::array();
        for (int entry = 0; entry < 2; ++entry) {
            Json pictures = Json::array();
            // Families outside, schemes inside. The refusal table relies on this order: index 0 is
            // systemSmall light, 1 systemSmall dark, 2 accessoryInline light and 3 accessoryInline
            // dark.
            for (const std::string& family : asked.families) {
                for (const std::string& scheme : asked.schemes) {
                    const std::string name = "entry" + std::to_string(entry) + "-" + family + "-" + scheme + ".png";
                    // The length is given without the terminating null, which would otherwise
                    // become part of the file.
                    const fs::path file = scratch.write(fs::path("request-1") / name, std::string(kPNG, sizeof kPNG - 1));
                    pictures.push_back({{"family", family},
                                        {"scheme", scheme},
                                        {"file", file.string()},
                                        {"width", 316},
                                        {"height", 316},
                                        {"scale", 2},
                                        {"accessibilityLabel", "Quellin, Route running"}});
                }
            }
            // Half seconds are exact in a double, so the test can compare dates for equality: the
            // second entry is at 787,500,090.5.
            entries.push_back({{"date", 787'500'000.5 + 90 * entry},
                               {"snapshot", {{"updatedAt", 787'499'970.5}, {"status", "Spoofing"}}},
                               {"pictures", pictures}});
        }
        // Reload policy as a date, and null for the snapshot problem, which the host reads as no
        // problem at all.
        return {{"entries", entries}, {"reloadAfter", 787'500'900.5}, {"snapshotProblem", nullptr}};
    }

    // Goes through text and not the JSON value, so the reader's own parsing is tested as well.
    host::TimelineAnswerReading read(const Json& answer) const {
        return host::readTimelineAnswer(answer.dump(), asked, folder);
    }
};

TEST_F(TimelineAnswerTest, ReadsEveryEntryAndPicture) {
    const host::TimelineAnswerReading reading = read(goodAnswer());
    ASSERT_TRUE(reading.answer) << reading.problem;
    const host::TimelineAnswer& answer = *reading.answer;
    ASSERT_EQ(answer.entries.size(), 2u);
    EXPECT_EQ(answer.entries[1].date, foundation::Date{787'500'090.5});
    // The snapshot is handed on as JSON text, so it has to be parsed again to look inside.
    EXPECT_EQ(Json::parse(answer.entries[0].snapshotDocument)["status"], "Spoofing");
    const host::AnsweredPicture* picture = answer.entries[1].picture("accessoryInline", "dark");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->file, folder / "entry1-accessoryInline-dark.png");
    EXPECT_EQ(picture->width, 316);
    EXPECT_EQ(picture->accessibilityLabel, "Quellin, Route running");
    EXPECT_EQ(answer.entries[1].picture("systemMedium", "dark"), nullptr) << "not asked for";
    EXPECT_EQ(answer.reloadPolicy, (ReloadPolicy{ReloadPolicy::Kind::after, foundation::Date{787'500'900.5}}));
    EXPECT_FALSE(answer.snapshotProblem);
}

TEST_F(TimelineAnswerTest, ReadsEveryReloadPolicyAndTheSnapshotProblem) {
    Json answer = goodAnswer();
    answer["reloadAfter"] = "atEnd";
    answer["snapshotProblem"] = {{"reason", "wrongType"}, {"message", "progress is a text"}, {"member", "progress"},
                                 {"expected", "number"}};
    host::TimelineAnswerReading reading = read(answer);
    ASSERT_TRUE(reading.answer) << reading.problem;
    EXPECT_EQ(reading.answer->reloadPolicy.kind, ReloadPolicy::Kind::atEnd);
    ASSERT_TRUE(reading.answer->snapshotProblem);
    // Members the JSON leaves out stay empty in the parsed problem, they are not filled with empty
    // texts or zeros.
    EXPECT_EQ(*reading.answer->snapshotProblem,
              (host::SnapshotProblem{"wrongType", "progress is a text", std::nullopt, "progress", "number", std::nullopt}));

    // The same answer is used again with both members overwritten, so a value left over from the
    // first reading would show.
    answer["reloadAfter"] = "never";
    answer["snapshotProblem"] = {{"reason", "notJSON"}, {"message", "not JSON at byte 7"}, {"byte", 7}};
    reading = read(answer);
    ASSERT_TRUE(reading.answer) << reading.problem;
    EXPECT_EQ(reading.answer->reloadPolicy.kind, ReloadPolicy::Kind::never);
    EXPECT_EQ(reading.answer->snapshotProblem->byte, 7);
}

TEST_F(TimelineAnswerTest, RefusesAnswersTheHostCannotShow) {
    const fs::path outside = scratch.write("elsewhere.png", std::string(kPNG, sizeof kPNG - 1));
    // The link lies inside the folder but its target does not. It is refused for being a link, so
    // a path that merely looks right is not enough.
    fs::create_symlink(outside, folder / "link.png");
    const fs::path notPNG = scratch.write("request-1/text.png", "just text");
    struct Case {
        const char* name;
        // Changes a fresh copy of the good answer in one place. The cases that need the paths made
        // above capture them by reference, so the table must not outlive this test.
        std::function<void(Json&)> spoil;
        const char* problem;
    };
    const Case cases[] = {
        {"an array", [](Json& a) { a = Json::array(); }, "not a JSON object"},
        {"no entries", [](Json& a) { a.erase("entries"); }, "has no \"entries\""},
        {"an empty list of entries", [](Json& a) { a["entries"] = Json::array(); }, "at least one entry"},
        {"a date as text", [](Json& a) { a["entries"][1]["date"] = "soon"; }, "entry 1: \"date\" is not a finite number"},
        {"no snapshot", [](Json& a) { a["entries"][0].erase("snapshot"); }, "entry 0: has no \"snapshot\""},
        {"a family missing",
         [](Json& a) {
             Json& pictures = a["entries"][1]["pictures"];
             // The first picture is systemSmall in light, the one the expected problem names.
             // Entries are numbered from 0, so "entry 1" is the second.
             pictures.erase(pictures.begin());
         },
         "entry 1: has no picture of systemSmall in light"},
        {"a picture file missing", [](Json& a) { a["entries"][0]["pictures"][0]["file"] = "/nonexistent/x.png"; },
         "which is missing"},
        {"a picture outside the folder", [&](Json& a) { a["entries"][0]["pictures"][2]["file"] = outside.string(); },
         "outside the picture folder"},
        {"a link out of the folder", [&](Json& a) { a["entries"][0]["pictures"][1]["file"] = (folder / "link.png").string(); },
         "not a regular file"},
        {"a picture that is no PNG", [&](Json& a) { a["entries"][0]["pictures"][3]["file"] = notPNG.string(); },
         "not a PNG file"},
        {"a relative picture path", [](Json& a) { a["entries"][0]["pictures"][0]["file"] = "entry0.png"; },
         "not an absolute path"},
        {"a width of 0", [](Json& a) { a["entries"][0]["pictures"][0]["width"] = 0; }, "\"width\" is not a positive"},
        {"no accessibility label", [](Json& a) { a["entries"][1]["pictures"][0].erase("accessibilityLabel"); },
         "has no \"accessibilityLabel\""},
        {"a reload policy of another kind", [](Json& a) { a["reloadAfter"] = "tomorrow"; },
         "neither a date nor \"atEnd\" nor \"never\""},
        {"a snapshot problem as text", [](Json& a) { a["snapshotProblem"] = "bad"; }, "\"snapshotProblem\" is neither"},
        {"a snapshot problem without reason", [](Json& a) { a["snapshotProblem"] = {{"message", "x"}}; },
         "snapshotProblem: has no \"reason\""},
    };
    for (const Case& c : cases) {
        // Built anew for each case; otherwise the damage of one row would carry over and could
        // hide the problem of the next.
        Json answer = goodAnswer();
        c.spoil(answer);
        const host::TimelineAnswerReading reading = read(answer);
        EXPECT_FALSE(reading.answer) << c.name;
        EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << c.name << ": " << reading.problem;
    }
}

TEST_F(TimelineAnswerTest, SaysWhereTheJSONBreaks) {
    struct Case {
        const char* name;
        const char* output;
        const char* problem;
    };
    // Bytes are counted from 1, and a text that ends too early is reported one past its end: the
    // cut answer has 20 bytes, so the break is at 21. Empty output gets a message of its own,
    // without a position.
    const Case cases[] = {
        {"nothing", "", "no answer on standard output"},
        // "t" could begin true; "th" cannot.
        {"text", "this is not the answer\n", "not JSON (at byte 2)"},
        {"cut short", R"({"entries":[{"date":)", "not JSON (at byte 21)"},
    };
    for (const Case& c : cases) {
        const host::TimelineAnswerReading reading = host::readTimelineAnswer(c.output, asked, folder);
        EXPECT_FALSE(reading.answer) << c.name;
        EXPECT_EQ(reading.problem, c.problem) << c.name;
    }
}

TEST(ExtensionCommandLineTest, AsksForTheTimelineWithPicturesAsTheExtensionTakesIt) {
    PictureSettings settings;
    settings.families = {"systemSmall", "systemMedium"};
    settings.schemes = {"light", "dark"};
    settings.scale = 3;
    settings.renderingMode = "accented";
    settings.redacted = true;
    settings.locale = "en_US";
    settings.timeZone = "UTC";
    const auto arguments = host::timelineWithPicturesArguments(settings, foundation::Date{787'500'000.25}, "/tmp/p");
    // The order counts as well as the content, since whole vectors are compared. Families and
    // schemes are each joined by commas into a single argument, and the quarter second of the date
    // is written as three digits, ".250".
    const std::vector<std::string> expected{
        "timeline", "--pictures", "/tmp/p",  "--family",         "systemSmall,systemMedium",
        "--scheme", "light,dark", "--scale", "3",                "--now",
        "2025-12-15T14:00:00.250Z", "--rendering-mode", "accented", "--redacted", "--locale",
        "en_US",    "--time-zone", "UTC"};
    EXPECT_EQ(arguments, expected);
    // Without a mode, redaction, locale or zone, the extension's own defaults hold.
    const auto plain = host::timelineWithPicturesArguments(PictureSettings{}, foundation::Date{787'500'000}, "/p");
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "--rendering-mode"), 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "--redacted"), 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "--locale"), 0);
}

TEST(ExtensionCommandLineTest, AsksWhatATapOpensOnTheEntryOnShow) {
    const auto arguments =
        host::tapArguments(PictureSettings{}, "systemMedium", "dark", {300, 140.5}, 1, foundation::Date{787'500'000});
    // A tap concerns one picture, so the family and scheme passed in are used and not the lists in
    // the settings. Whole numbers are written without a fraction: 300 stays "300" beside "140.5",
    // and a date on a full second has no ".000".
    const std::vector<std::string> expected{"tap",     "--family", "systemMedium", "--at",  "300,140.5", "--entry",
                                            "1",       "--scheme", "dark",         "--now", "2025-12-15T14:00:00Z"};
    EXPECT_EQ(arguments, expected);
}

}  // namespace
