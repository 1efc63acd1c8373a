/*
 * Turns the host's argument list into typed options, a help text or an error message, of which
 * exactly one is filled. Two subcommands, run and window, are declared on one parser and share
 * most of their options through a lambda. The parser fills local text and number variables, with
 * validators refusing bad values as it goes. After a successful parse these locals are converted
 * into the options, and that conversion relies on the checks: it dereferences table lookups and
 * calls std::stoi without testing again. A new option therefore needs its check and its conversion
 * changed together.
 */
#include "host/HostOptions.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "foundation/CommandLineHelp.hpp"
#include "foundation/ISO8601.hpp"
#include "foundation/JoinedText.hpp"

namespace host {

namespace {

// Both the budget check and the final conversion compare with this word exactly, so "Unlimited" is
// refused as not being a number.
constexpr const char* kUnlimited = "unlimited";
// A shorter limit leaves no time to start a process at all; a longer one, or a slower or
// faster clock than these, only hides a mistyped number behind a host that seems stuck.
constexpr double kShortestTimeLimit = 0.1;
constexpr double kLongestTimeLimit = 10 * 60;
// The help text and the range's description of --speed spell these two bounds out as words, so a
// change here has to be made there too.
constexpr double kSlowestSpeed = 0.001;
constexpr double kFastestSpeed = 1'000'000;
// One million bytes is the "1MB" of the --memory-limit texts, where kb, mb and gb are powers of
// 1000.
constexpr std::uint64_t kSmallestMemoryLimit = 1'000'000;

// The names come from the contract's list of declared families, so the help text and the accepted
// values of --family grow with that list.
std::vector<std::string> declaredFamilyNames() {
    std::vector<std::string> names;
    for (const contract::WidgetFamily family : contract::declaredFamilies)
        names.emplace_back(contract::widgetFamilyNames.nameOf(family));
    return names;
}

std::vector<std::string> familyChoices() {
    std::vector<std::string> choices{"all"};
    // The temporary vector lives until the loop ends, which is why its strings can be moved out
    // instead of copied.
    for (std::string& name : declaredFamilyNames()) choices.push_back(std::move(name));
    return choices;
}

/// The values of names the parser has already checked, in their first order, each once.
template <class Value, std::size_t Count>
std::vector<Value> valuesNamed(const foundation::NameTable<Value, Count>& table,
                               const std::vector<std::string>& names) {
    std::vector<Value> values;
    for (const std::string& name : names) {
        const std::optional<Value> value = table.valueNamed(name);
        // A name the table does not know is skipped, not dereferenced. With "dark,light,dark" the
        // third name finds its value already in the list, which leaves dark, light.
        if (value && std::find(values.begin(), values.end(), *value) == values.end())
            values.push_back(*value);
    }
    return values;
}

// Built on the first call and shared by both subcommands. As with every CLI11 validator, an empty
// string means the text is accepted, and anything else is the error message.
const CLI::Validator& budgetValidator() {
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            if (text == kUnlimited) return {};
            int count = 0;
            // std::from_chars takes no leading space or plus sign and stops at the first character
            // that is not a digit, so the end must be compared too: "12x" parses as 12 but stops
            // before the x. A number too large for int sets the error. What passes here can be
            // given to std::stoi later without throwing.
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), count);
            if (error != std::errc() || end != text.data() + text.size() || count < 1) {
                return "'" + text + "' is neither a whole number of at least 1 nor unlimited";
            }
            return {};
        },
        "N|unlimited");
    return validator;
}

const CLI::Validator& dateValidator() {
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            // The same function converts the text after the parse, so a date accepted here is one
            // that the conversion can read.
            if (foundation::dateFromISO8601(text)) return {};
            return "'" + text + "' is not an ISO 8601 date-time such as 2025-12-15T14:00:00Z";
        },
        "ISO-8601");
    return validator;
}

/// A number that is neither NaN nor infinite: a range check alone lets NaN through, since
/// every comparison with it is false.
const CLI::Validator& finiteNumber() {
    static const CLI::Validator validator(
        [](std::string& text) -> std::string {
            // The parsed value is dropped: the check leaves the text as it is, and CLI11 converts
            // it again into the bound variable.
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value)) {
                return "'" + text + "' is not a finite number";
            }
            return {};
        },
        "FINITE");
    return validator;
}

/// A default for the help text: "30MB", "10s".
std::string withUnit(std::uint64_t count, const char* unit) {
    return std::to_string(count) + unit;
}

/// A time limit in seconds, or with a unit: "10", "10s", "500ms", "1min".
const CLI::Validator& durationTransformer() {
    // Rewrites the text into seconds before the other checks see it: "500ms" becomes 0.5 and
    // "1min" becomes 60, while a bare "10" stays 10. Units are case-sensitive, so "10S" is
    // refused.
    static const CLI::AsNumberWithUnit transformer(
        std::map<std::string, double>{{"ms", 0.001}, {"s", 1}, {"min", 60}},
        CLI::AsNumberWithUnit::CASE_SENSITIVE, "SECONDS");
    return transformer;
}

}  // namespace

HostOptionsParse parseHostOptions(const std::vector<std::string>& arguments) {
    HostOptionsParse result;
    // The first argument is the program's name, as in argv; the fixed name stands in when the list
    // is empty.
    const std::string program = arguments.empty() ? "quellin-host" : arguments.front();
    CLI::App app{
        "The live widget host: keeps the widget on show over time, asking the extension as the "
        "platform "
        "does, and tells every step as a JSON line on standard output.",
        program};
    foundation::CommandLineHelp::use(app);
    // Exactly one subcommand must be given, so after a successful parse, if window was not chosen,
    // run was.
    app.require_subcommand(1);

    HostOptions options;
    // These locals hold what the parser writes. Their initial values serve as the defaults when an
    // option is left out, and capture_default_str copies them into the help text, so they must be
    // set before the options are added. An empty extension or start means that the option was not
    // given.
    std::string extension, budget = std::to_string(kDefaultDailyBudget), start;
    std::uint64_t memoryLimit = options.memoryLimitBytes;
    double timeLimitSeconds = std::chrono::duration<double>(kDefaultTimeLimit).count();
    std::vector<std::string> families{"all"};
    std::vector<std::string> schemes{"light"};
    std::string renderingMode, out, layoutDirection;
    std::string textSize(contract::dynamicTypeSizeNames.nameOf(contract::kDefaultDynamicTypeSize));
    std::string windowScheme(schemeChoiceNames.nameOf(options.windowScheme));
    std::string sentences(eventSentencesNames.nameOf(options.sentences));
    std::string sandboxChoice(sandbox::sandboxChoiceNames.nameOf(options.sandbox));
    using foundation::CommandLineHelp;
    // Called once for each subcommand, binding both to the same variables. They do not collide,
    // because one command is parsed per run. CLI11 keeps references to these variables, so they
    // must outlive the call to app.parse.
    auto addHostOptions = [&](CLI::App* command) {
        CommandLineHelp::valueNamed(
            command->add_option("--extension", extension,
                                "The extension's launcher or bundle folder (default: "
                                "QuellinWidgets.appex beside the host)"),
            "PATH");
        // Kept as text because the value is either a number or a word; it becomes an optional int
        // after the parse.
        CommandLineHelp::valueNamed(
            command
                ->add_option("--budget", budget,
                             "Requests per 24 clock hours, a whole number, or unlimited")
                ->check(budgetValidator())
                ->capture_default_str(),
            "N|unlimited");
        // CLI11 runs a transform before the checks, so the range sees bytes: "64MiB" arrives as
        // 67108864 and passes, "900kb" as 900000 and is refused. The default shown is a whole
        // number of megabytes by integer division, so a default with a fraction of one would be
        // shown cut down.
        CommandLineHelp::valueNamed(
            command
                ->add_option("--memory-limit", memoryLimit,
                             "Footprint cap of a request: its processes' anonymous and shared "
                             "memory and what they hold in memory files: at least 1MB, in b, kb, "
                             "mb, gb (powers of 1000) or kib, mib, gib (of 1024), e.g. 30MB, 64MiB")
                ->transform(CLI::AsSizeValue(/*kb_is_1000=*/true))
                ->check(CLI::Range(kSmallestMemoryLimit, std::numeric_limits<std::uint64_t>::max())
                            .description("at least 1MB"))
                ->default_str(withUnit(kDefaultFootprintBytes / 1'000'000, "MB")),
            "SIZE");
        // The range is compared in seconds, after the units are resolved: "50ms" becomes 0.05 and
        // falls below 0.1. The finite check also matters for the later cast to whole milliseconds,
        // which is undefined for NaN.
        CommandLineHelp::valueNamed(
            command
                ->add_option("--time-limit", timeLimitSeconds,
                             "Real time a request may take, from 100ms to 10min: seconds, or "
                             "with ms, s or min, e.g. 500ms, 1min")
                ->transform(durationTransformer())
                ->check(finiteNumber())
                ->check(
                    CLI::Range(kShortestTimeLimit, kLongestTimeLimit).description("100ms to 10min"))
                ->default_str(withUnit(
                    std::chrono::duration_cast<std::chrono::seconds>(kDefaultTimeLimit).count(),
                    "s")),
            "DURATION");
        CommandLineHelp::valueNamed(
            command
                ->add_option("--start", start,
                             "Start a time-lapse clock at this date-time, e.g. "
                             "2025-12-15T14:00:00Z (default: now)")
                ->check(dateValidator()),
            "ISO-8601");
        CommandLineHelp::valueNamed(
            command
                ->add_option("--speed", options.speed,
                             "Clock seconds per real second, from 0.001 to 1000000 (time-lapse)")
                ->check(finiteNumber())
                ->check(CLI::Range(kSlowestSpeed, kFastestSpeed).description("0.001 to 1000000"))
                ->capture_default_str(),
            "N");
        CommandLineHelp::valueNamed(
            command
                ->add_option("--sandbox", sandboxChoice,
                             "The sandbox every request runs in: auto (bubblewrap where user "
                             "namespaces work, else Landlock), bubblewrap, landlock, or none (no "
                             "sandbox at all, with all of your rights)")
                ->check(CLI::IsMember(sandbox::sandboxChoiceNames.names()))
                ->capture_default_str(),
            foundation::alternatives(sandbox::sandboxChoiceNames.names()));
        CommandLineHelp::valueNamed(
            command
                ->add_option("--sentences", sentences,
                             "Tell every event in a short sentence on standard error too: auto, "
                             "when standard error is a terminal")
                ->check(CLI::IsMember(eventSentencesNames.names()))
                ->capture_default_str(),
            foundation::alternatives(eventSentencesNames.names()));
        // The text is split at the commas first and each name is then checked alone, so one
        // unknown name refuses the whole option.
        CommandLineHelp::valueNamed(
            command
                ->add_option("--family", families,
                             "Widget families, comma-separated: " +
                                 foundation::joined(declaredFamilyNames(), ", ") + ", or all")
                ->delimiter(',')
                ->check(CLI::IsMember(familyChoices()))
                ->default_str("all"),
            "all|NAME[,NAME...]");
        CommandLineHelp::valueNamed(
            command
                ->add_option("--rendering-mode", renderingMode,
                             "How the widget is shown (default: the extension's, per family)")
                ->check(CLI::IsMember(contract::renderingModeNames.names())),
            foundation::alternatives(contract::renderingModeNames.names()));
        command->add_flag("--redacted", options.pictures.redacted,
                          "Draw privacy-sensitive content as placeholders (a locked device)");
        CommandLineHelp::valueNamed(
            command
                ->add_option("--text-size", textSize,
                             "The user's text-size setting: " +
                                 foundation::joined(contract::dynamicTypeSizeNames.names(), ", ") +
                                 " (the three below large draw as large)")
                ->check(CLI::IsMember(contract::dynamicTypeSizeNames.names()))
                ->capture_default_str(),
            "xSmall|...|accessibility5");
        CommandLineHelp::valueNamed(
            command
                ->add_option("--layout-direction", layoutDirection,
                             "The widget's layout direction (default: that of the localization "
                             "the extension chose)")
                ->check(CLI::IsMember(contract::layoutDirectionNames.names())),
            foundation::alternatives(contract::layoutDirectionNames.names()));
        // The locale and the time zone go straight into the picture settings with no check here,
        // so any text is passed on as typed.
        CommandLineHelp::valueNamed(
            command->add_option("--locale", options.pictures.locale,
                                "Locale of the widget's texts, e.g. en_US (default: the "
                                "device's)"),
            "LOCALE");
        CommandLineHelp::valueNamed(
            command->add_option("--time-zone", options.pictures.timeZone,
                                "Time zone of the widget's times, e.g. Europe/Berlin (default: "
                                "the device's)"),
            "ZONE");
    };
    CLI::App* run =
        CommandLineHelp::addCommand(app, "run",
                                    "Headless: keep DIR/<family>-<scheme>.png showing what the "
                                    "host shows now, each replaced atomically");
    CommandLineHelp::valueNamed(
        run->add_option("--out", out, "The folder of the pictures on show")->required(), "DIR");
    // A list here, but a single choice under window, so the two --scheme options write to
    // different variables and are declared outside the shared lambda.
    CommandLineHelp::valueNamed(
        run->add_option("--scheme", schemes, "Colour schemes, comma-separated")
            ->delimiter(',')
            ->check(CLI::IsMember(contract::colorSchemeNames.names()))
            ->default_str("light"),
        foundation::alternatives(contract::colorSchemeNames.names()) + "[,...]");
    // Offered to run alone; under window the scale keeps the default of the picture settings.
    CommandLineHelp::valueNamed(
        run->add_option("--scale", options.pictures.scale, "Pixels per point of the pictures")
            ->check(CLI::IsMember({1, 2, 3}))
            ->capture_default_str(),
        "1|2|3");
    addHostOptions(run);
    CLI::App* window =
        CommandLineHelp::addCommand(app, "window",
                                    "A desktop window (GTK 4) showing the widget live at the "
                                    "monitor's scale, with its timeline");
    CommandLineHelp::valueNamed(
        window
            ->add_option("--scheme", windowScheme,
                         "The colour scheme shown: desktop follows the desktop's preference")
            ->check(CLI::IsMember(schemeChoiceNames.names()))
            ->capture_default_str(),
        foundation::alternatives(schemeChoiceNames.names()));
    addHostOptions(window);

    // Drops the program's name. The test for an empty list keeps the start iterator from moving
    // past the end.
    std::vector<std::string> rest(arguments.empty() ? arguments.begin() : arguments.begin() + 1,
                                  arguments.end());
    // CLI11 would call an unknown word a missing subcommand; name it as the command it was meant to
    // be.
    if (!rest.empty() && !rest.front().starts_with("-")) {
        std::string commands;
        bool known = false;
        // The empty filter makes CLI11 return every declared subcommand; without an argument it
        // would return those already parsed, and at this point there are none. A first word that
        // starts with a dash, such as --help, skips this check and goes to the parser.
        for (const CLI::App* command : app.get_subcommands({})) {
            known = known || command->check_name(rest.front());
            commands += (commands.empty() ? "" : ", ") + command->get_name();
        }
        if (!known) {
            result.error = "unknown command '" + rest.front() + "' (expected " + commands + ")";
            return result;
        }
    }
    std::reverse(rest.begin(), rest.end());  // CLI11 takes a reversed argument vector
    // CallForHelp derives from ParseError, so it has to be caught first, or a request for help
    // would be reported as an error.
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        // CLI11 passes this on to the subcommand already selected, so "run --help" gives the help
        // of run and a plain "--help" that of the whole program.
        result.helpText = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.error = error.what();
        return result;
    }
    options.command = window->parsed() ? HostOptions::Command::window : HostOptions::Command::run;
    if (!extension.empty()) options.extension = std::filesystem::path(extension);
    // The validator has already proved that any text other than the word is a whole number from 1
    // up to the largest int.
    options.budget = budget == kUnlimited ? std::nullopt : std::optional<int>(std::stoi(budget));
    options.memoryLimitBytes = memoryLimit;
    // Dereferenced without a test because the option accepts just the names of this table, and its
    // default comes from the table as well. The same holds for the sentences, the text size and
    // the window's scheme.
    options.sandbox = *sandbox::sandboxChoiceNames.valueNamed(sandboxChoice);
    options.sentences = *eventSentencesNames.valueNamed(sentences);
    // Adding a half before the cast rounds to the nearest millisecond: 0.1999 seconds gives 200.4
    // and so 200, where a plain cast would give 199.
    options.timeLimit =
        std::chrono::milliseconds(static_cast<long long>(timeLimitSeconds * 1000 + 0.5));
    if (!start.empty()) options.start = foundation::dateFromISO8601(start);
    // "all" wins wherever it stands in the list, so naming further families beside it changes
    // nothing.
    if (std::find(families.begin(), families.end(), "all") != families.end()) {
        options.pictures.families.assign(contract::declaredFamilies.begin(),
                                         contract::declaredFamilies.end());
    } else {
        options.pictures.families = valuesNamed(contract::widgetFamilyNames, families);
    }
    options.pictures.schemes = valuesNamed(contract::colorSchemeNames, schemes);
    // Stored as an optional, without a dereference, because --rendering-mode may have been left
    // out; the layout direction is handled the same way.
    options.pictures.renderingMode = contract::renderingModeNames.valueNamed(renderingMode);
    options.pictures.textSize = *contract::dynamicTypeSizeNames.valueNamed(textSize);
    options.pictures.layoutDirection = contract::layoutDirectionNames.valueNamed(layoutDirection);
    options.out = out;
    if (options.command == HostOptions::Command::window) {
        // The window shows one scheme at a time; which one is settled once it knows the desktop's.
        options.windowScheme = *schemeChoiceNames.valueNamed(windowScheme);
        // Replaces the list set above, which under window holds just the default, since that
        // command's --scheme does not write to it. Light is passed in place of the desktop's
        // preference, which is not known during parsing.
        options.pictures.schemes = {
            schemeShown(options.windowScheme, contract::ColorScheme::light)};
    }
    // Set as the last step, so a caller that finds options here knows that every check has passed.
    result.options = std::move(options);
    return result;
}

}  // namespace host
