// The host's command line parsed into requests: what each option fills in, the rules that tie
// options together, and the help text, which lists the same names the parser accepts.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"

namespace {

using widgetkit::ServedRequest;
using widgetkit::WidgetFamily;
using Command = ServedRequest::Command;
using Format = ServedRequest::Format;
using Source = ServedRequest::EntrySource;
using ui::ColorScheme;

/// Every field a test can set, as one line, so that a failure shows the whole difference.
std::string summary(const ServedRequest& r) {
    // Both the parsed and the expected request go through this function and the two lines are
    // compared, so a field takes part in the tests only if it is written here. Add a new field of
    // `ServedRequest` here too, or a wrong value in it goes unnoticed.
    std::ostringstream text;
    text << widgetkit::requestCommandNames.nameOf(r.command) << " now=";
    // The clock is optional: without `--now` nothing follows the equals sign.
    if (r.now) text << r.now->timeIntervalSinceReferenceDate;
    text << " families=";
    // Written in list order, so two requests with the same families in another order count as
    // different. The schemes below work the same way.
    for (WidgetFamily family : r.families)
        text << contract::widgetFamilyNames.nameOf(family) << ',';
    text << " schemes=";
    for (ColorScheme scheme : r.schemes) text << ui::colorSchemeNames.nameOf(scheme) << ',';
    text << " locale=" << r.locale << " zone=" << r.timeZone
         << " format=" << widgetkit::requestFormatNames.nameOf(r.format)
         << " out=" << r.outputPath.value_or("-") << " pictures=" << r.picturesFolder.value_or("-")
         << " preview=" << r.preview << " entry=";
    // The index means something only when the entry is chosen by its place in the timeline; for
    // the other sources the source's name is written instead and the index is left out of the
    // comparison.
    if (r.entrySource == Source::timelineIndex) {
        text << r.timelineIndex;
    } else {
        text << widgetkit::entrySourceNames.nameOf(r.entrySource);
    }
    // Rendering mode and layout direction are optional, so they are tested before they are
    // dereferenced for their names.
    text << " device=" << r.device.name() << " scale=" << r.scale
         << " mode=" << (r.renderingMode ? ui::renderingModeNames.nameOf(*r.renderingMode) : "-")
         << " redacted=" << r.redacted
         << " textSize=" << ui::dynamicTypeSizeNames.nameOf(r.textSize) << " direction="
         << (r.layoutDirection ? ui::layoutDirectionNames.nameOf(*r.layoutDirection) : "-")
         << " at=" << r.tapPoint.x << ',' << r.tapPoint.y
         << " snapshot=" << r.snapshotDocument.value_or("-")
         << " record=" << r.recordFolder.value_or("-") << " verify=" << r.verifyFolder.value_or("-")
         << " tolerance=" << r.tolerance << " audit=" << r.audit;
    return text.str();
}

// Puts the program's name in front, as argv has it, so the cases can start at the subcommand.
// Nothing is served here: the result holds a request, an error or the help text.
widgetkit::ServedRequestParse parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quellin-widgets");
    return widgetkit::parseServedRequest(arguments);
}

// Each case gives a command line and the whole request it must produce. The fields a case does not
// name keep the defaults of `ServedRequest`, so it also checks that an option changes nothing
// beyond what is listed.
TEST(ServedRequestParsing, OptionsFillTheRequest) {
    // The result of the lookup is dereferenced unchecked, so the name has to be one that
    // `DeviceProfile` knows.
    const auto device = [](const char* name) { return *widgetkit::DeviceProfile::named(name); };
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // Written with designated initialisers, which must follow the order in which
        // `ServedRequest` declares its members. That is why `outputPath` stands before
        // `snapshotDocument` and `scale` before `renderingMode`, whatever the order on the command
        // line.
        ServedRequest expected;
    };
    // Some values are derived rather than copied. 15:00 at +01:00 is 14:00 UTC, hence 787500000.
    // `systemSmall,all` equals giving no family at all. `/tmp/a/../s.json` becomes `/tmp/s.json`,
    // a relative document path is joined to the working folder, and `-` stays as it is. `preview`
    // and `audit` take light and dark unless `--scheme` is given, while `render` keeps the
    // request's default. `systemLarge` is accepted, because the parser checks that a family
    // exists, not that this widget declares it.
    const Case cases[] = {
        {"render's defaults", {"render"}, {.command = Command::render}},
        {"a family list keeps its order and drops repeats",
         {"render", "--family", "accessoryInline,systemSmall,accessoryInline"},
         {.command = Command::render,
          .families = {WidgetFamily::accessoryInline, WidgetFamily::systemSmall}}},
        {"a repeated --family adds to the list",
         {"render", "--family", "systemSmall", "--family", "systemMedium"},
         {.command = Command::render,
          .families = {WidgetFamily::systemSmall, WidgetFamily::systemMedium}}},
        {"all among the names means every family",
         {"render", "--family", "systemSmall,all"},
         {.command = Command::render}},
        {"a family the widget does not declare",
         {"render", "--family", "systemLarge"},
         {.command = Command::render, .families = {WidgetFamily::systemLarge}}},
        {"the clock, locale and zone",
         {"timeline", "--now", "2025-12-15T15:00:00+01:00", "--locale", "de_DE", "--time-zone",
          "Europe/Berlin"},
         {.command = Command::timeline,
          .now = foundation::Date{787500000},
          .locale = "de_DE",
          .timeZone = "Europe/Berlin"}},
        {"a picture to a file",
         {"render", "--family", "systemSmall", "--format", "svg", "--out", "small.svg"},
         {.command = Command::render,
          .families = {WidgetFamily::systemSmall},
          .format = Format::svg,
          .outputPath = "small.svg"}},
        {"an outline in dark",
         {"render", "--format", "outline", "--scheme", "dark"},
         {.command = Command::render, .schemes = {ColorScheme::dark}, .format = Format::outline}},
        {"an entry by index",
         {"render", "--entry", "1"},
         {.command = Command::render, .entrySource = Source::timelineIndex, .timelineIndex = 1}},
        {"an entry by name",
         {"render", "--entry", "preview"},
         {.command = Command::render, .entrySource = Source::preview}},
        {"every drawing option",
         {"render", "--device", "4.7-inch", "--scale", "1", "--rendering-mode", "accented",
          "--redacted"},
         {.command = Command::render,
          .device = device("4.7-inch"),
          .scale = 1,
          .renderingMode = ui::RenderingMode::accented,
          .redacted = true}},
        {"a text size and a direction",
         {"render", "--text-size", "accessibility5", "--layout-direction", "rightToLeft"},
         {.command = Command::render,
          .textSize = ui::DynamicTypeSize::accessibility5,
          .layoutDirection = ui::LayoutDirection::rightToLeft}},
        {"a tap at a text size",
         {"tap", "--family", "systemSmall", "--at", "1,1", "--text-size", "xSmall"},
         {.command = Command::tap,
          .families = {WidgetFamily::systemSmall},
          .textSize = ui::DynamicTypeSize::xSmall,
          .tapPoint = {1, 1}}},
        {"the gallery mirrored",
         {"preview", "--out", "gallery", "--layout-direction", "leftToRight"},
         {.command = Command::preview,
          .schemes = {ColorScheme::light, ColorScheme::dark},
          .outputPath = "gallery",
          .layoutDirection = ui::LayoutDirection::leftToRight}},
        {"a tap",
         {"tap", "--family", "systemMedium", "--at", "40.5,-2"},
         {.command = Command::tap,
          .families = {WidgetFamily::systemMedium},
          .tapPoint = {40.5, -2}}},
        {"the gallery's entry",
         {"snapshot", "--preview"},
         {.command = Command::snapshot, .preview = true}},
        {"the gallery page, in both schemes unless told",
         {"preview", "--out", "gallery"},
         {.command = Command::preview,
          .schemes = {ColorScheme::light, ColorScheme::dark},
          .outputPath = "gallery"}},
        {"the gallery in one scheme",
         {"preview", "--out", "gallery", "--scheme", "dark"},
         {.command = Command::preview, .schemes = {ColorScheme::dark}, .outputPath = "gallery"}},
        {"references recorded",
         {"preview", "--record", "refs", "--scale", "1"},
         {.command = Command::preview,
          .schemes = {ColorScheme::light, ColorScheme::dark},
          .recordFolder = "refs",
          .scale = 1}},
        {"references verified with a report and a tolerance",
         {"preview", "--verify", "refs", "--out", "report", "--tolerance", "0"},
         {.command = Command::preview,
          .schemes = {ColorScheme::light, ColorScheme::dark},
          .outputPath = "report",
          .verifyFolder = "refs",
          .tolerance = 0}},
        {"an audit, in both schemes unless told",
         {"audit"},
         {.command = Command::audit, .schemes = {ColorScheme::light, ColorScheme::dark}}},
        {"an audit's findings with their pictures, of a document",
         {"audit", "--out", "findings", "--scheme", "dark", "--snapshot", "/s.json", "--scale",
          "2"},
         {.command = Command::audit,
          .schemes = {ColorScheme::dark},
          .outputPath = "findings",
          .snapshotDocument = "/s.json",
          .scale = 2}},
        {"the sheet with the audit's section",
         {"preview", "--out", "sheet", "--audit"},
         {.command = Command::preview,
          .schemes = {ColorScheme::light, ColorScheme::dark},
          .outputPath = "sheet",
          .audit = true}},
        {"a document on standard input",
         {"timeline", "--snapshot", "-"},
         {.command = Command::timeline, .snapshotDocument = "-"}},
        {"a document by an absolute path, made plain",
         {"tap", "--family", "systemSmall", "--at", "1,1", "--snapshot", "/tmp/a/../s.json"},
         {.command = Command::tap,
          .families = {WidgetFamily::systemSmall},
          .snapshotDocument = "/tmp/s.json",
          .tapPoint = {1, 1}}},
        {"a document by a path from the working folder",
         {"render", "--snapshot", "documents/s.json"},
         {.command = Command::render,
          .snapshotDocument = (std::filesystem::current_path() / "documents/s.json").string()}},
        {"a gallery of a document",
         {"preview", "--out", "gallery", "--snapshot", "/s.json"},
         {.command = Command::preview,
          .schemes = {ColorScheme::light, ColorScheme::dark},
          .outputPath = "gallery",
          .snapshotDocument = "/s.json"}},
        {"timeline pictures in both schemes",
         {"timeline", "--pictures", "pictures", "--scheme", "dark,light", "--scale", "2",
          "--rendering-mode", "vibrant"},
         {.command = Command::timeline,
          .schemes = {ColorScheme::dark, ColorScheme::light},
          .picturesFolder = "pictures",
          .scale = 2,
          .renderingMode = ui::RenderingMode::vibrant}},
    };
    for (const Case& c : cases) {
        const widgetkit::ServedRequestParse parsed = parse(c.arguments);
        // Has to stop the test, since the request is dereferenced two lines below. The parser's
        // message is printed to tell why a good command line was refused.
        ASSERT_TRUE(parsed.request) << c.name << ": " << parsed.error;
        // A request and an error exclude each other: a line that parses must not leave a message
        // behind.
        EXPECT_TRUE(parsed.error.empty()) << c.name;
        // Compared as text, so a failure prints both requests in full and the differing field can
        // be read off.
        EXPECT_EQ(summary(*parsed.request), summary(c.expected)) << c.name;
    }
}

// The counterpart of the test above: each command line breaks one rule, and the refusal must point
// the user to the option that has to change.
TEST(ServedRequestParsing, RefusalsNameTheOptionAtFault) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // Text the error must contain. It is not necessarily an option that was typed: it can be
        // one that is absent but needed, or a stray word.
        const char* named;
    };
    // `timeline --redacted` is answered with `--pictures`, because drawing options need pictures
    // to act on, and `render --format pdf` with `--out`, because a picture needs a file. Some
    // rules depend on the company an option keeps: `--out` is refused beside `--record` but names
    // the report's folder beside `--verify`, and `--scale` is accepted with `--record` but refused
    // with `--verify`. Tolerance counts steps of a colour channel, which ends at 255, so 256 is
    // the first value refused. `inf` reads as a number but is no point on a widget.
    const Case cases[] = {
        {"tap without a family", {"tap", "--at", "1,1"}, "--family"},
        {"tap on every family", {"tap", "--family", "all", "--at", "1,1"}, "--family"},
        {"tap on two families",
         {"tap", "--family", "systemSmall,systemMedium", "--at", "1,1"},
         "--family"},
        {"tap without a point", {"tap", "--family", "systemSmall"}, "--at"},
        {"a point with a semicolon", {"tap", "--family", "systemSmall", "--at", "1;1"}, "--at"},
        {"a point at infinity", {"tap", "--family", "systemSmall", "--at", "inf,1"}, "--at"},
        {"render in two schemes", {"render", "--scheme", "light,dark"}, "--scheme"},
        {"timeline in two schemes without pictures",
         {"timeline", "--scheme", "light,dark"},
         "--scheme"},
        {"drawing options on a timeline without pictures",
         {"timeline", "--redacted"},
         "--pictures"},
        {"a picture with nowhere to go", {"render", "--format", "pdf"}, "--out"},
        {"a gallery with nowhere to go", {"preview"}, "--out"},
        {"a negative entry", {"render", "--entry", "-1"}, "--entry"},
        {"a scale between the allowed ones", {"render", "--scale", "2.5"}, "--scale"},
        {"an unknown device", {"render", "--device", "5.4-inch"}, "--device"},
        {"an empty family", {"render", "--family", ""}, "--family"},
        {"a family in the wrong case", {"render", "--family", "SystemSmall"}, "--family"},
        {"a second family without the comma",
         {"render", "--family", "systemSmall", "systemMedium"},
         "systemMedium"},
        {"--pictures on another command", {"render", "--pictures", "x"}, "--pictures"},
        {"--pictures without a folder", {"timeline", "--pictures", ""}, "--pictures"},
        {"an unknown text size", {"render", "--text-size", "huge"}, "--text-size"},
        {"a text size in the wrong case", {"render", "--text-size", "Large"}, "--text-size"},
        {"a text size on a timeline without pictures",
         {"timeline", "--text-size", "large"},
         "--pictures"},
        {"an unknown direction", {"render", "--layout-direction", "up"}, "--layout-direction"},
        {"a document for the declaration", {"describe", "--snapshot", "/s.json"}, "--snapshot"},
        {"a document for the placeholder", {"placeholder", "--snapshot", "/s.json"}, "--snapshot"},
        {"an empty document path", {"render", "--snapshot", ""}, "--snapshot"},
        {"a record with a sheet folder too", {"preview", "--record", "r", "--out", "o"}, "--out"},
        {"a record and a verification", {"preview", "--record", "r", "--verify", "v"}, "--verify"},
        {"a verification that would draw something else",
         {"preview", "--verify", "v", "--scale", "2"},
         "--scale"},
        {"a verification of a document",
         {"preview", "--verify", "v", "--snapshot", "/s"},
         "--snapshot"},
        {"a tolerance without a verification",
         {"preview", "--out", "o", "--tolerance", "3"},
         "--tolerance"},
        {"a tolerance past a channel's range",
         {"preview", "--verify", "v", "--tolerance", "256"},
         "--tolerance"},
        {"a record on another command", {"render", "--record", "r"}, "--record"},
        {"an audit at one text size", {"audit", "--text-size", "xxxLarge"}, "--text-size"},
        {"an audit in one direction",
         {"audit", "--layout-direction", "rightToLeft"},
         "--layout-direction"},
        {"references recorded with an audit", {"preview", "--record", "r", "--audit"}, "--audit"},
        {"references verified with an audit", {"preview", "--verify", "v", "--audit"}, "--audit"},
    };
    // Expectations only, nothing is dereferenced, so one failing case does not hide the ones after
    // it.
    for (const Case& c : cases) {
        const widgetkit::ServedRequestParse parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.request) << c.name;
        // A substring search: the wording of a message may change freely as long as the name stays
        // in it.
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << c.name << ": " << parsed.error;
    }
}

// Works in both directions: each name in the tables must appear in the help, and each must then be
// accepted when it is given to its option. A name added to a table is covered without touching
// this test.
TEST(ServedRequestParsing, HelpListsTheNamesTheParserAccepts) {
    const widgetkit::ServedRequestParse help = parse({"render", "--help"});
    ASSERT_FALSE(help.helpText.empty());
    // Asking for help yields no request even though `render` alone would be a complete one, so a
    // caller has to look at the help text before treating a missing request as an error.
    EXPECT_FALSE(help.request);
    struct Option {
        const char* option;
        std::vector<std::string> names;
    };
    // Devices are profiles rather than a name table like the others, so their names are gathered
    // by hand into the same form.
    std::vector<std::string> devices;
    for (const widgetkit::DeviceProfile& profile : widgetkit::DeviceProfile::all())
        devices.emplace_back(profile.name());
    // Pairs each option with the list its names come from. An option that takes names from a new
    // table needs a line here to be checked.
    const Option options[] = {
        {"--family", contract::widgetFamilyNames.names()},
        {"--scheme", ui::colorSchemeNames.names()},
        {"--format", widgetkit::requestFormatNames.names()},
        {"--rendering-mode", ui::renderingModeNames.names()},
        {"--device", devices},
        {"--text-size", ui::dynamicTypeSizeNames.names()},
        {"--layout-direction", ui::layoutDirectionNames.names()},
    };
    for (const Option& o : options) {
        for (const std::string& name : o.names) {
            EXPECT_NE(help.helpText.find(name), std::string::npos)
                << o.option << " " << name << " is not offered";
            // `--out` is given for each name because picture formats are refused without a file:
            // `--format pdf` alone would fail for want of `--out`, not because of its name. The
            // options that do not need it accept it all the same.
            const widgetkit::ServedRequestParse parsed =
                parse({"render", o.option, name, "--out", "x"});
            // A failure here means the help promises a name that the parser turns down; the
            // message carries the parser's reason.
            EXPECT_TRUE(parsed.request)
                << o.option << " " << name << " is offered but refused: " << parsed.error;
        }
    }
}

}  // namespace
