// `audit` and `preview --audit` through the real launcher, on today's widget: it covers every
// text size in both directions, each scheme and every shipped localization, finds the medium
// widget's bottom row clipped from xxxLarge and its 16-point links, says so in its exit status,
// and shows each issue's picture with the spot marked.

#include <set>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

// The expected coverage of an audit, in the order the report lists it, since JSON arrays compare
// by position. A change in the shipped localizations or the audited sizes has to be made here and
// in the count of variants below. The tests run the command, check its exit status, then read the
// report from standard output or, when a folder is given, from audit.json in it.
const char* const kLocalizations[] = {"ar", "de", "en_US", "es", "fr", "he", "ja", "zh_Hans"};
const char* const kSizes[] = {"large",          "xLarge",         "xxLarge",
                              "xxxLarge",       "accessibility1", "accessibility2",
                              "accessibility3", "accessibility4", "accessibility5"};

// Adds a lookup by kind, family and element, because one element can have several issues of
// different kinds.
class Audit : public DrawnWidget {
  protected:
    /// The issue of `kind` on the element that starts with `element` in `family`; null if none.
    static const json* issue(const json& report, const std::string& kind, const std::string& family,
                             const std::string& element) {
        // Returns the first match as a pointer into `report`, so the report must outlive it. The
        // element is matched by its beginning, so whatever the description says after that does
        // not matter.
        for (const json& each : report.at("issues")) {
            if (each.at("kind") == kind && each.at("family") == family &&
                each.at("element").get<std::string>().rfind(element, 0) == 0)
                return &each;
        }
        return nullptr;
    }
};

TEST_F(Audit, FindsTheMediumWidgetsBottomRowClippedAndItsSmallLinks) {
    const ProcessResult result =
        host({"audit", "--family", "systemMedium,accessoryRectangular", "--scheme", "light"});
    EXPECT_EQ(result.exitStatus, 1) << "something was found: " << result.standardError;
    // With exceptions turned off, unreadable output gives a discarded value that is not an object,
    // so the assertion below can show the raw text.
    const json report = json::parse(result.standardOutput, nullptr, false);
    ASSERT_TRUE(report.is_object()) << result.standardOutput;
    EXPECT_EQ(report.at("passed"), false);

    // Every size a widget draws at, both directions, each localization the bundle ships.
    const json& checked = report.at("checked");
    EXPECT_EQ(checked.at("textSizes"),
              json(std::vector<std::string>(std::begin(kSizes), std::end(kSizes))));
    EXPECT_EQ(checked.at("layoutDirections"), json::array({"leftToRight", "rightToLeft"}));
    EXPECT_EQ(checked.at("localizations"),
              json(std::vector<std::string>(std::begin(kLocalizations), std::end(kLocalizations))));
    // Two families × nine text sizes × two directions × eight localizations make 288; the single
    // scheme asked for adds no factor.
    EXPECT_EQ(checked.at("variants"), 2 * 9 * 2 * 8);
    EXPECT_GT(checked.at("pictures").get<int>(), 0);

    // The three elements of the bottom row are each reported twice, under two kinds with different
    // starting sizes: clipped from xxxLarge, the fourth size, and pushed out from accessibility2,
    // the sixth.
    for (const char* element :
         {"Text \"Spoofing\"", "Link quellin://map", "Link quellin://routes"}) {
        const json* clipped = issue(report, "clipped", "systemMedium", element);
        ASSERT_TRUE(clipped) << element << " in " << report.dump();
        EXPECT_EQ(clipped->at("from"), "xxxLarge") << element;
        // From there on it is clipped or pushed out of the widget altogether.
        const json* pushed = issue(report, "pushedOut", "systemMedium", element);
        ASSERT_TRUE(pushed) << element;
        EXPECT_EQ(pushed->at("from"), "accessibility2") << element;
    }
    // These links are already too small at "large", the first size audited. The height is checked
    // as a number in the frame and again in the sentence for people, where the width is left open.
    for (const char* link : {"Link quellin://map", "Link quellin://routes"}) {
        const json* small = issue(report, "smallTapTarget", "systemMedium", link);
        ASSERT_TRUE(small) << link;
        EXPECT_EQ(small->at("from"), "large") << link;
        EXPECT_EQ(small->at("frame").at("height"), 16) << link;
        EXPECT_NE(small->at("detail").get<std::string>().find("× 16 pt"), std::string::npos)
            << small->dump();
    }
    // Standard output holds the JSON report alone, while the readable findings go to standard
    // error.
    EXPECT_NE(result.standardError.find("clipped from xxxLarge"), std::string::npos)
        << result.standardError;
}

// With --out, standard output is only the path of the page, and the report is read from the folder
// instead.
TEST_F(Audit, ShowsEachIssuesPictureWithTheSpotMarked) {
    const fs::path folder = scratch.path() / "audit";
    const ProcessResult result = host({"audit", "--out", folder.string(), "--family",
                                       "systemMedium", "--scheme", "light", "--scale", "2"});
    EXPECT_EQ(result.exitStatus, 1) << result.standardError;
    EXPECT_EQ(result.standardOutput, (folder / "index.html").string() + "\n");
    const json report = json::parse(testing_support::readFile(folder / "audit.json"));
    const std::string page = testing_support::readFile(folder / "index.html");
    // Without an issue the loop below would check nothing and still pass.
    ASSERT_FALSE(report.at("issues").empty());
    for (const json& each : report.at("issues")) {
        const std::string picture = each.at("picture");
        const std::optional<PngImage> image = PngImage::read(folder / picture);
        ASSERT_TRUE(image) << picture;
        // The medium widget is 338 points wide, so at scale 2 its picture is 676 pixels.
        EXPECT_EQ(image->width(), 338 * 2) << picture;
        // The figure of that picture marks the issue by its sentence.
        const std::size_t figure = page.find("src=\"" + picture + "\"");
        ASSERT_NE(figure, std::string::npos) << picture;
        // Cuts the page from this picture to the end of its figure, so that a mark or sentence
        // belonging to another figure cannot satisfy the checks.
        const std::string rest = page.substr(figure, page.find("</figure>", figure) - figure);
        EXPECT_NE(rest.find("class=\"mark\""), std::string::npos) << picture;
        // The sentence is put together from the issue's own fields, for example "clipped from
        // xxxLarge".
        EXPECT_NE(rest.find(each.at("kind").get<std::string>() + " from " +
                            each.at("from").get<std::string>()),
                  std::string::npos)
            << picture << ": " << each.dump();
    }
}

// Here the entries come from a snapshot document, and the preview takes on the audit's exit status
// of 1 when something is found.
TEST_F(Audit, ThePreviewAddsItsSectionAndAuditsADocumentsEntries) {
    const fs::path document = scratch.write("running.json", runningSnapshot().dump());
    const fs::path folder = scratch.path() / "sheet";
    const ProcessResult result = host({"preview", "--audit", "--out", folder.string(), "--family",
                                       "accessoryInline", "--snapshot", document.string()});
    EXPECT_EQ(result.exitStatus, 1) << result.standardError;
    const json sheet = json::parse(testing_support::readFile(folder / "sheet.json"));
    EXPECT_EQ(sheet.at("sections").back().at("title"), "Audit");
    const json report = json::parse(testing_support::readFile(folder / "audit.json"));
    // A set, so neither the order of the states nor a repeated one matters, but an unexpected
    // state still fails the test.
    std::set<std::string> states;
    for (const std::string state : report.at("checked").at("states")) states.insert(state);
    EXPECT_EQ(states, (std::set<std::string>{"entry 0 · fresh", "entry 1 · stale"}));
}

// The audit goes through all text sizes and both directions itself, so an option that picks one is
// refused. Exit status 2 keeps a refusal apart from the 1 that means issues were found.
TEST_F(Audit, RefusesWhatItGoesThroughItself) {
    for (const char* option : {"--text-size", "--layout-direction"}) {
        // Each option gets a value that the audit itself uses, so the refusal is about the option
        // and not a misspelled value.
        const ProcessResult refused = host(
            {"audit", option, std::string(option) == "--text-size" ? "xxxLarge" : "rightToLeft"});
        EXPECT_EQ(refused.exitStatus, 2) << option;
        EXPECT_NE(refused.standardError.find(option), std::string::npos) << refused.standardError;
    }
}

}  // namespace
}  // namespace drawing_tests
