// The live host's command line: defaults, every option read, and a table of bad arguments,
// each refused with a message that names it.

#include <gtest/gtest.h>

#include "foundation/ISO8601.hpp"
#include "host/HostOptions.hpp"

namespace {

using contract::ColorScheme;
using contract::WidgetFamily;

using host::HostOptionsParse;
using host::parseHostOptions;

// Feeds argument lists to parseHostOptions and checks what comes back: filled options on success,
// an error text on refusal, a help text for --help. The helper puts a program name in front, as a
// real command line has, so a test lists just what follows it. Tests that go on to read the
// options assert them first and print parsed.error if they are absent; refusal tests search the
// error for a given word. Each test builds its own lists and results, so they share no state and
// can run in any order.
HostOptionsParse parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quellin-host");
    return parseHostOptions(arguments);
}

// Passes just --out, which run is refused without, so each other field checked here shows its
// default. A changed default in the parser has to be matched here.
TEST(HostOptionsTest, RunHasThePlatformsDefaults) {
    const HostOptionsParse parsed = parse({"run", "--out", "pictures"});
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const host::HostOptions& options = *parsed.options;
    EXPECT_EQ(options.command, host::HostOptions::Command::run);
    EXPECT_EQ(options.out, "pictures");
    EXPECT_FALSE(options.extension);
    // The budget is an optional number: 72 when the option is left out, empty when it is given as
    // unlimited. An empty one would fail this comparison.
    EXPECT_EQ(options.budget, 72);
    // Decimal megabytes: 30 * 1000 * 1000. The binary reading, 30 << 20, would be 31'457'280 and
    // fail.
    EXPECT_EQ(options.memoryLimitBytes, 30'000'000u);
    EXPECT_EQ(options.timeLimit, std::chrono::seconds(10));
    EXPECT_FALSE(options.start);
    EXPECT_EQ(options.speed, 1);
    EXPECT_EQ(options.pictures.families.size(), 5u);
    EXPECT_EQ(options.pictures.schemes, std::vector<ColorScheme>{ColorScheme::light});
    EXPECT_EQ(options.pictures.scale, 2);
    EXPECT_FALSE(options.pictures.renderingMode);
    EXPECT_FALSE(options.pictures.redacted);
    EXPECT_EQ(options.pictures.textSize, contract::DynamicTypeSize::large);
    EXPECT_FALSE(options.pictures.layoutDirection) << "the extension follows its localization";
    EXPECT_EQ(options.sentences, host::EventSentences::whenTerminal);
    EXPECT_EQ(options.sandbox, host::sandbox::SandboxChoice::automatic)
        << "a sandbox, whichever works; never none unless asked for";
}

// Tries each name under both commands, eight parses in all, so the option cannot come to work for
// run and be lost for window.
TEST(HostOptionsTest, ReadsTheSandboxByName) {
    using host::sandbox::SandboxChoice;
    for (const auto& [name, choice] :
         {std::pair{"auto", SandboxChoice::automatic},
          std::pair{"bubblewrap", SandboxChoice::bubblewrap},
          std::pair{"landlock", SandboxChoice::landlock}, std::pair{"none", SandboxChoice::none}}) {
        for (const char* command : {"run", "window"}) {
            std::vector<std::string> arguments{command, "--sandbox", name};
            // run needs --out and window refuses it, so it is added for run alone. The command is
            // turned into a std::string because comparing two const char pointers would compare
            // addresses, not text.
            if (std::string(command) == "run") arguments.insert(arguments.end(), {"--out", "o"});
            const HostOptionsParse parsed = parse(arguments);
            ASSERT_TRUE(parsed.options) << command << " " << name << ": " << parsed.error;
            EXPECT_EQ(parsed.options->sandbox, choice) << command << " " << name;
        }
    }
}

// Where the defaults test fixes a value, the one given here differs from it, so an option that was
// accepted but not stored would show up. The sandbox has its own test.
TEST(HostOptionsTest, ReadsEveryOption) {
    const HostOptionsParse parsed = parse({"run",
                                           "--out",
                                           "o",
                                           "--extension",
                                           "/x/QuellinWidgets.appex",
                                           "--budget",
                                           "unlimited",
                                           "--memory-limit",
                                           "64MiB",
                                           "--time-limit",
                                           "500ms",
                                           "--start",
                                           "2025-12-15T14:00:00Z",
                                           "--speed",
                                           "60",
                                           "--family",
                                           "systemMedium,accessoryInline,systemMedium",
                                           "--scheme",
                                           "dark,light",
                                           "--scale",
                                           "3",
                                           "--rendering-mode",
                                           "vibrant",
                                           "--redacted",
                                           "--locale",
                                           "de_DE",
                                           "--time-zone",
                                           "Europe/Berlin",
                                           "--text-size",
                                           "accessibility5",
                                           "--layout-direction",
                                           "rightToLeft",
                                           "--sentences",
                                           "always"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const host::HostOptions& options = *parsed.options;
    EXPECT_EQ(options.extension, std::filesystem::path("/x/QuellinWidgets.appex"));
    // The word unlimited is stored as an empty optional, not as a large number, so code that uses
    // the budget must test it before reading a value.
    EXPECT_FALSE(options.budget);
    // MiB is the binary unit: 64 * 1'048'576 = 67'108'864 bytes, where 64MB would be 64'000'000.
    EXPECT_EQ(options.memoryLimitBytes, 64u << 20);
    EXPECT_EQ(options.timeLimit, std::chrono::milliseconds(500));
    // The expected instant comes from dateFromISO8601, so this ties the option to the same reading
    // of the text as the rest of the program's ISO 8601 dates get from that function.
    EXPECT_EQ(options.start, foundation::dateFromISO8601("2025-12-15T14:00:00Z"));
    EXPECT_EQ(options.speed, 60);
    // Three names are given and two are kept: the second systemMedium is dropped and the first
    // keeps its place ahead of accessoryInline.
    EXPECT_EQ(options.pictures.families, (std::vector<WidgetFamily>{WidgetFamily::systemMedium,
                                                                    WidgetFamily::accessoryInline}))
        << "in the order given, each once";
    // Dark is given first and stays first, so the list is neither sorted nor merged with the
    // default of light.
    EXPECT_EQ(options.pictures.schemes,
              (std::vector<ColorScheme>{ColorScheme::dark, ColorScheme::light}));
    EXPECT_EQ(options.pictures.scale, 3);
    EXPECT_EQ(options.pictures.renderingMode, contract::RenderingMode::vibrant);
    // This flag takes no value. The argument after it is --locale, and the locale check below
    // would fail if the flag swallowed it.
    EXPECT_TRUE(options.pictures.redacted);
    EXPECT_EQ(options.pictures.locale, "de_DE");
    EXPECT_EQ(options.pictures.timeZone, "Europe/Berlin");
    EXPECT_EQ(options.pictures.textSize, contract::DynamicTypeSize::accessibility5);
    EXPECT_EQ(options.pictures.layoutDirection, contract::LayoutDirection::rightToLeft);
    EXPECT_EQ(options.sentences, host::EventSentences::always);
}

TEST(HostOptionsTest, ReadsSizesAndDurationsWithTheirUnits) {
    // One row holds a memory text and a time text that have nothing to do with each other; pairing
    // them lets one parse check both.
    struct Case {
        const char* memoryLimit;
        std::uint64_t bytes;
        const char* timeLimit;
        long long milliseconds;
    };
    // MB and GB count in powers of ten, MiB in powers of two, and mb reads the same as MB. A bare
    // number means bytes for memory but seconds for time, so 2000000 is 2'000'000 bytes while 10
    // is 10'000 ms and 0.5 is 500 ms.
    const Case cases[] = {{"30MB", 30'000'000, "10", 10'000},
                          {"30mb", 30'000'000, "10s", 10'000},
                          {"64MiB", 64u << 20, "1min", 60'000},
                          {"1GB", 1'000'000'000, "250ms", 250},
                          {"2000000", 2'000'000, "0.5", 500}};
    for (const Case& c : cases) {
        const HostOptionsParse parsed = parse(
            {"run", "--out", "o", "--memory-limit", c.memoryLimit, "--time-limit", c.timeLimit});
        ASSERT_TRUE(parsed.options) << c.memoryLimit << " " << c.timeLimit << ": " << parsed.error;
        EXPECT_EQ(parsed.options->memoryLimitBytes, c.bytes) << c.memoryLimit;
        // Compares the raw count, so it relies on timeLimit being held in milliseconds. A duration
        // type with another unit would break these rows even if the length of time were right.
        EXPECT_EQ(parsed.options->timeLimit.count(), c.milliseconds) << c.timeLimit;
    }
}

TEST(HostOptionsTest, RefusesBadArgumentsByName) {
    // The second field is a piece of text the error must contain. For a bad value it is the
    // option's name, for an unknown command the command itself, and for an empty list the word
    // subcommand.
    struct Case {
        std::vector<std::string> arguments;
        const char* named;
    };
    // Some rows are refused for their command rather than their value. The scheme desktop belongs
    // to window and is refused for run; a list of schemes suits run but not window, which takes
    // one; --scale and --out are refused for window whatever their value. A memory limit of 30 is
    // well formed, but means 30 bytes, far below the least allowed.
    const Case cases[] = {
        {{}, "subcommand"},
        {{"fly"}, "fly"},
        {{"run"}, "--out"},
        {{"run", "--out", "o", "--budget", "0"}, "--budget"},
        {{"run", "--out", "o", "--budget", "many"}, "--budget"},
        {{"run", "--out", "o", "--memory-limit", "30"}, "--memory-limit"},
        {{"run", "--out", "o", "--memory-limit", "lots"}, "--memory-limit"},
        {{"run", "--out", "o", "--time-limit", "0"}, "--time-limit"},
        {{"run", "--out", "o", "--time-limit", "10h"}, "--time-limit"},
        {{"run", "--out", "o", "--start", "tomorrow"}, "--start"},
        {{"run", "--out", "o", "--speed", "-2"}, "--speed"},
        {{"run", "--out", "o", "--family", "systemLarge"}, "--family"},
        {{"run", "--out", "o", "--scheme", "sepia"}, "--scheme"},
        {{"run", "--out", "o", "--scale", "4"}, "--scale"},
        {{"run", "--out", "o", "--rendering-mode", "tinted"}, "--rendering-mode"},
        {{"run", "--out", "o", "--sandbox", "chroot"}, "--sandbox"},
        {{"run", "--out", "o", "--sandbox", "off"}, "--sandbox"},
        {{"run", "--out", "o", "--text-size", "huge"}, "--text-size"},
        {{"run", "--out", "o", "--layout-direction", "upward"}, "--layout-direction"},
        {{"window", "--text-size", "accessibility6"}, "--text-size"},
        {{"run", "--out", "o", "--sentences", "sometimes"}, "--sentences"},
        {{"run", "--out", "o", "--frobnicate"}, "--frobnicate"},
        {{"run", "--out", "o", "--scheme", "desktop"}, "--scheme"},
        {{"window", "--scheme", "light,dark"}, "--scheme"},
        {{"window", "--scheme", "sepia"}, "--scheme"},
        {{"window", "--scale", "2"}, "--scale"},
        {{"window", "--out", "o"}, "--out"},
        {{"window", "--budget", "0"}, "--budget"},
    };
    for (const Case& c : cases) {
        const HostOptionsParse parsed = parse(c.arguments);
        std::string shown;
        for (const std::string& argument : c.arguments) shown += argument + " ";
        EXPECT_FALSE(parsed.options) << shown;
        // Looks for the word anywhere in the message, so the wording around it can change freely
        // as long as the culprit is still named.
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << shown << "-> " << parsed.error;
    }
}

/// Numbers a host cannot work with, refused before anything starts; and the edges of each
/// range, still taken.
TEST(HostOptionsTest, RefusesNumbersOutOfRangeAndTakesTheirEdges) {
    // The option serves twice: it is passed to the parser, and for refused rows it is also the
    // text the error must contain.
    struct Case {
        const char* option;
        const char* value;
    };
    // The rows sit just outside each range: 1000001 is one above the highest speed, 601 seconds
    // one above ten minutes, 999999 bytes one below 1MB, and 0.5MB is 500'000 bytes. Not-a-number
    // needs its own rows because it compares false with every bound, so a check that asks whether
    // a value is too small or too large would let it through.
    const Case refused[] = {
        {"--speed", "nan"},           {"--speed", "inf"},
        {"--speed", "-inf"},          {"--speed", "0"},
        {"--speed", "0.0009"},        {"--speed", "1000001"},
        {"--time-limit", "0.0001"},   {"--time-limit", "99ms"},
        {"--time-limit", "601"},      {"--time-limit", "11min"},
        {"--time-limit", "nan"},      {"--time-limit", "inf"},
        {"--memory-limit", "999999"}, {"--memory-limit", "0.5MB"},
        {"--memory-limit", "0"},
    };
    for (const Case& c : refused) {
        const HostOptionsParse parsed = parse({"run", "--out", "o", c.option, c.value});
        EXPECT_FALSE(parsed.options) << c.option << " " << c.value;
        EXPECT_NE(parsed.error.find(c.option), std::string::npos)
            << c.option << " " << c.value << " -> " << parsed.error;
    }
    // The limits themselves are included. 100ms and 0.1 seconds are the same lower edge written
    // two ways, 10min is the upper edge of 600 seconds, and 1MB is 1'000'000 bytes, one more than
    // the refused 999999.
    const Case taken[] = {
        {"--speed", "0.001"},    {"--speed", "1000000"},    {"--time-limit", "100ms"},
        {"--time-limit", "0.1"}, {"--time-limit", "10min"}, {"--memory-limit", "1MB"},
    };
    for (const Case& c : taken) {
        const HostOptionsParse parsed = parse({"run", "--out", "o", c.option, c.value});
        // Nothing is dereferenced here, so an expectation is enough and one failing edge does not
        // hide the others.
        EXPECT_TRUE(parsed.options) << c.option << " " << c.value << " -> " << parsed.error;
    }
}

TEST(HostOptionsTest, TheWindowTakesTheHostsOptionsAndOneScheme) {
    // A window's scheme lands in two fields: the choice, which can be desktop, and the picture
    // schemes, which hold one concrete scheme.
    struct Case {
        std::vector<std::string> arguments;
        host::SchemeChoice windowScheme;
        ColorScheme firstScheme;
    };
    // Leaving the option out equals asking for desktop. Both put light in the picture schemes,
    // just as an explicit light does, so windowScheme alone tells following the desktop from a
    // fixed light.
    const Case cases[] = {
        {{"window"}, host::SchemeChoice::desktop, ColorScheme::light},
        {{"window", "--scheme", "desktop"}, host::SchemeChoice::desktop, ColorScheme::light},
        {{"window", "--scheme", "light"}, host::SchemeChoice::light, ColorScheme::light},
        {{"window", "--scheme", "dark"}, host::SchemeChoice::dark, ColorScheme::dark},
    };
    for (const Case& c : cases) {
        const HostOptionsParse parsed = parse(c.arguments);
        ASSERT_TRUE(parsed.options) << c.arguments.back() << ": " << parsed.error;
        EXPECT_EQ(parsed.options->command, host::HostOptions::Command::window)
            << c.arguments.back();
        EXPECT_EQ(parsed.options->windowScheme, c.windowScheme) << c.arguments.back();
        // Compares the whole vector, so a second scheme would fail as well as a wrong first one.
        EXPECT_EQ(parsed.options->pictures.schemes, std::vector<ColorScheme>{c.firstScheme})
            << c.arguments.back();
    }
    // Options shared with run, given without --out, must be read the same way under window.
    const HostOptionsParse parsed = parse({"window",
                                           "--extension",
                                           "/x",
                                           "--budget",
                                           "unlimited",
                                           "--time-limit",
                                           "2s",
                                           "--start",
                                           "2025-12-15T14:00:00Z",
                                           "--speed",
                                           "10",
                                           "--family",
                                           "accessoryInline,systemSmall",
                                           "--rendering-mode",
                                           "accented",
                                           "--redacted",
                                           "--locale",
                                           "de_DE",
                                           "--time-zone",
                                           "UTC"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const host::HostOptions& options = *parsed.options;
    EXPECT_EQ(options.extension, std::filesystem::path("/x"));
    EXPECT_FALSE(options.budget);
    EXPECT_EQ(options.timeLimit, std::chrono::seconds(2));
    EXPECT_EQ(options.speed, 10);
    EXPECT_EQ(options.pictures.families, (std::vector<WidgetFamily>{WidgetFamily::accessoryInline,
                                                                    WidgetFamily::systemSmall}));
    EXPECT_EQ(options.pictures.renderingMode, contract::RenderingMode::accented);
    EXPECT_TRUE(options.pictures.redacted);
    EXPECT_EQ(options.pictures.locale, "de_DE");
    EXPECT_EQ(options.pictures.timeZone, "UTC");
    // window refuses --out, so the path stays empty, and code that writes to it must first know
    // the command is run.
    EXPECT_TRUE(options.out.empty());
}

TEST(HostOptionsTest, HelpNamesTheCommands) {
    const HostOptionsParse parsed = parse({"--help"});
    // A request for help leaves the options empty, just as a refusal does. A caller has to look at
    // helpText to tell the two apart.
    EXPECT_FALSE(parsed.options);
    EXPECT_NE(parsed.helpText.find("run"), std::string::npos);
    EXPECT_NE(parsed.helpText.find("window"), std::string::npos);
}

}  // namespace
