/*
 * Turns the words of a command line into a typed `ServedRequest`, a help text or one error
 * message. `parseServedRequest` looks at the first word, builds a `CommandLine` that declares the
 * options of that command, and lets CLI11 parse the rest. Validators judge the text of a value
 * first; the option callbacks then convert it and write it into the one request that `CommandLine`
 * owns. Rules that need several options at once wait until parsing has ended, when the command is
 * known and the scheme defaults are filled in. Converters dereference their lookups without a
 * test, so an option's check and its callback must keep accepting the same values.
 */
#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "contract/GivenSnapshotDocument.hpp"
#include "foundation/CommandLineHelp.hpp"
#include "foundation/ISO8601.hpp"
#include "foundation/Internationalization.hpp"
#include "foundation/JoinedText.hpp"

namespace widgetkit {

namespace {

using Command = ServedRequest::Command;
using Format = ServedRequest::Format;
using foundation::CommandLineHelp;

// The one family word that is not in `widgetFamilyNames`. `familyChoices` lets it through the
// check, and the `--family` callback must catch it before looking names up, because the table has
// no value for it.
constexpr std::string_view kAllFamilies = "all";

std::vector<std::string> familyChoices() {
    std::vector<std::string> choices{std::string(kAllFamilies)};
    for (const std::string& name : contract::widgetFamilyNames.names()) choices.push_back(name);
    return choices;
}

/// The values of already checked names, in order, each once.
template <class Value, std::size_t Count>
std::vector<Value> distinctValuesNamed(const foundation::NameTable<Value, Count>& table,
                                       const std::vector<std::string>& names) {
    // The result keeps the place of a name's first appearance: `dark,light,dark` gives dark, then
    // light. That order matters for schemes, since `ServedRequest::scheme()` takes the front one.
    std::vector<Value> values;
    for (const std::string& name : names) {
        // Dereferenced without a test, so the names must have passed an `IsMember` check against
        // the same table. An unknown name here would be undefined behaviour.
        const Value value = *table.valueNamed(name);
        if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
    }
    return values;
}

std::vector<std::string> deviceNames() {
    std::vector<std::string> names;
    for (const DeviceProfile& profile : DeviceProfile::all()) names.emplace_back(profile.name());
    return names;
}

// Reads a whole text as an unsigned decimal index. `12` gives 12; `12a` fails because the
// conversion stops before the end; an empty text, `-1`, `+1`, a leading space or a number too
// large for `std::size_t` give nothing. Whether the timeline has such an entry is not decided
// here.
std::optional<std::size_t> timelineIndexFrom(std::string_view text) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return index;
}

// Reads number, comma, number, and then requires the end of the text. For `40,120` the stream
// yields 40, `,` and 120 and `eof()` holds, so the point is (40, 120). `40;120` fails on the
// separator and `40,120,5` on the leftover. Spaces around the parts are skipped, and negative
// coordinates pass.
std::optional<ui::Point> pointFrom(const std::string& text) {
    double x = 0, y = 0;
    char comma = 0;
    std::istringstream point(text);
    if (!(point >> x >> comma >> y) || comma != ',' || !(point >> std::ws).eof() ||
        !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    return ui::Point{x, y};
}

// ---- Validators: what CLI11 cannot know by itself. Each check of a value is made here once;
// the options' callbacks then convert values that are known to be good.

CLI::Validator validator(std::function<bool(const std::string&)> accepts,
                         std::function<std::string(const std::string&)> complaint) {
    // CLI11 takes an empty string from a validator as acceptance and a non-empty one as the error
    // message, so a complaint must have text. Both functions are moved into the lambda because the
    // validator lives on inside the option after this call returns.
    return CLI::Validator(
        [accepts = std::move(accepts), complaint = std::move(complaint)](std::string& value) {
            return accepts(value) ? std::string() : complaint(value);
        },
        "");
}

// Uses the same parser as the `--now` callback, so a text that passes here also gives that
// callback a date and `request.now` can't end up absent after `--now` was given.
CLI::Validator iso8601DateTime() {
    return validator(
        [](const std::string& text) { return foundation::dateFromISO8601(text).has_value(); },
        [](const std::string& text) {
            return "'" + text + "' is not an ISO 8601 date-time such as 2025-12-15T14:00:00Z";
        });
}

// The check runs on a locale given on the command line. Without the option, `request.locale` stays
// empty, which stands for the device's locale and doesn't pass through here.
CLI::Validator knownLocale() {
    return validator([](const std::string& id) { return foundation::isKnownLocaleIdentifier(id); },
                     [](const std::string& id) { return "unknown locale '" + id + "'"; });
}

CLI::Validator knownTimeZone() {
    return validator(
        [](const std::string& id) { return foundation::isKnownTimeZoneIdentifier(id); },
        [](const std::string& id) { return "unknown time zone '" + id + "'"; });
}

// Accepts what the `--entry` callback can convert: one of the names, or else an index. The two
// must stay in step, because the callback dereferences the index once no name has matched.
CLI::Validator entrySource() {
    return validator(
        [](const std::string& text) {
            return entrySourceNames.valueNamed(text) || timelineIndexFrom(text);
        },
        [](const std::string& text) {
            return "'" + text + "' is not " + foundation::joined(entrySourceNames.names(), ", ") +
                   " or an index into the timeline";
        });
}

// The folder callbacks store their text as given, and an optional that holds an empty string still
// counts as set. Without this check, an empty `--record` would satisfy the rule in
// `crossOptionProblem` that a preview needs a destination.
CLI::Validator nonEmptyPath() {
    return validator(
        [](const std::string& path) { return !path.empty(); },
        [](const std::string&) { return std::string("an empty path names no folder"); });
}

// Checks the form of the point and not its position: the size of the widget isn't known here, so a
// point outside it passes.
CLI::Validator widgetPoint() {
    return validator(
        [](const std::string& text) { return pointFrom(text).has_value(); },
        [](const std::string& text) { return "'" + text + "' is not a point such as 40,120"; });
}

// ---- Options, each declared once and bound to the request it fills ----------------------

void addSharedOptions(CLI::App& command, ServedRequest& request) {
    // The callbacks in this and the following functions hold a reference to the request and run
    // during the parse. The request must therefore outlive the parse and stay at the same address,
    // which `CommandLine` ensures by holding the app and the request together.
    command
        .add_option_function<std::string>(
            "--now",
            [&request](const std::string& text) {
                request.now = foundation::dateFromISO8601(text);
            },
            "Pin the clock to this date-time, e.g. 2025-12-15T14:00:00Z (default: now)")
        ->check(iso8601DateTime());
    CommandLineHelp::valueNamed(command.get_option("--now"), "ISO-8601");
    // The comma splits one word into names, and the check applies to each name. Refusing extra
    // arguments keeps the option from also taking the words that follow it, as a list option in
    // CLI11 otherwise would.
    command
        .add_option_function<std::vector<std::string>>(
            "--family",
            [&request](const std::vector<std::string>& names) {
                // `all` wins wherever it stands in the list: beside other names it still gives the
                // empty vector, which stands for every family the widget supports. Without this
                // branch the lookup would dereference a missing value.
                const bool all = std::find(names.begin(), names.end(), kAllFamilies) != names.end();
                request.families = all ? std::vector<WidgetFamily>{}
                                       : distinctValuesNamed(contract::widgetFamilyNames, names);
            },
            "Widget families, comma-separated: " +
                foundation::joined(contract::widgetFamilyNames.names(), ", ") +
                "; or all (the default: every family the widget supports)")
        ->check(CLI::IsMember(familyChoices()))
        ->delimiter(',')
        ->allow_extra_args(false);
    CommandLineHelp::valueNamed(command.get_option("--family"), "all|NAME[,NAME...]");
    // The list replaces the initial light scheme. It can't become empty, since a name that is not
    // in the table has already been refused, and `scheme()` relies on that. Whether several
    // schemes suit the command is judged later, in `crossOptionProblem`.
    command
        .add_option_function<std::vector<std::string>>(
            "--scheme",
            [&request](const std::vector<std::string>& names) {
                request.schemes = distinctValuesNamed(ui::colorSchemeNames, names);
            },
            "Colour scheme (default light); timeline --pictures, preview and audit take several, "
            "comma-separated (preview and audit draw both by default)")
        ->check(CLI::IsMember(ui::colorSchemeNames.names()))
        ->delimiter(',')
        ->allow_extra_args(false);
    CommandLineHelp::valueNamed(command.get_option("--scheme"),
                                foundation::alternatives(ui::colorSchemeNames.names()));
    // Bound straight to the field with no callback, because the text needs no conversion.
    command
        .add_option("--locale", request.locale,
                    "Locale identifier, e.g. en_US (default: the device's)")
        ->check(knownLocale());
    CommandLineHelp::valueNamed(command.get_option("--locale"), "LOCALE");
    command
        .add_option("--time-zone", request.timeZone,
                    "IANA time zone, e.g. Europe/Berlin (default: the device's)")
        ->check(knownTimeZone());
    CommandLineHelp::valueNamed(command.get_option("--time-zone"), "ZONE");
    command.add_option_function<std::string>(
        "--out",
        [&request](const std::string& path) {
            // An empty path counts as no `--out`: `outputPath` stays absent, and a command that
            // needs a destination is then refused by `crossOptionProblem` with its own message.
            if (!path.empty()) request.outputPath = path;
        },
        "Write the output to this file instead of standard output");
    CommandLineHelp::valueNamed(command.get_option("--out"), "FILE");
}

/// `--snapshot`: the document to read in place of the shared file.
void addSnapshotOption(CLI::App& command, ServedRequest& request) {
    command
        .add_option_function<std::string>(
            "--snapshot",
            [&request](const std::string& source) {
                std::error_code error;
                // A path is made absolute against the current folder, so a later change of that
                // folder doesn't alter which file is meant. From `/work`, `a/../b.json` becomes
                // `/work/b.json`; the normalizing works on the text and doesn't follow symbolic
                // links. `-` must be left out of this, or it would turn into the path of a file
                // with that name. The `error_code` overload reports a failure without throwing a
                // filesystem error, which `parseServedRequest` doesn't catch.
                request.snapshotDocument =
                    source == contract::GivenSnapshotDocument::kStandardInput
                        ? source
                        : std::filesystem::absolute(source, error).lexically_normal().string();
            },
            "Read this snapshot document (- for standard input) instead of the shared file; "
            "the shared container is not touched")
        ->check(nonEmptyPath());
    CommandLineHelp::valueNamed(command.get_option("--snapshot"), "FILE|-");
}

/// The drawing options; on `timeline` they mean something only with `needed` (--pictures).
void addDrawingOptions(CLI::App& command, ServedRequest& request, CLI::Option* needed = nullptr) {
    // Gathers the options declared below so that the loop at the end can tie them to `needed`. A
    // new drawing option has to be pushed here too, or `timeline` would accept it without
    // `--pictures`.
    std::vector<CLI::Option*> options;
    options.push_back(command
                          .add_option_function<std::string>(
                              "--device",
                              [&request](const std::string& name) {
                                  // Can be dereferenced because the check admits just the names
                                  // from `DeviceProfile::all()`. The `default_str` below is text
                                  // for the help; the default in force is the initializer of
                                  // `ServedRequest::device`, so the two have to agree.
                                  request.device = *DeviceProfile::named(name);
                              },
                              "Phone whose widget sizes to use")
                          ->check(CLI::IsMember(deviceNames()))
                          ->default_str(std::string(DeviceProfile::defaultProfile().name())));
    CommandLineHelp::valueNamed(options.back(), foundation::alternatives(deviceNames()));
    // The allowed values are compared as text, so `2` passes while `2.0` and `1.5` are refused.
    // The default in the help is read from the request's own initializer, 3.
    options.push_back(
        command.add_option("--scale", request.scale, "Pixels per point of PNG pictures")
            ->check(CLI::IsMember({"1", "2", "3"}))
            ->capture_default_str());
    CommandLineHelp::valueNamed(options.back(), "1|2|3");
    options.push_back(command
                          .add_option_function<std::string>(
                              "--rendering-mode",
                              [&request](const std::string& name) {
                                  // The lookup's optional is stored as it is. When the option is
                                  // not given the field stays absent, which leaves the choice to
                                  // the kind of screen the family belongs to.
                                  request.renderingMode = ui::renderingModeNames.valueNamed(name);
                              },
                              "How the host shows the widget (default: fullColor on the home "
                              "screen, vibrant on the lock screen)")
                          ->check(CLI::IsMember(ui::renderingModeNames.names())));
    CommandLineHelp::valueNamed(options.back(),
                                foundation::alternatives(ui::renderingModeNames.names()));
    options.push_back(command.add_flag("--redacted", request.redacted,
                                       "Draw privacy-sensitive content as placeholders"));
    // As with `--device`, the default shown in the help is separate from the one in force,
    // `ServedRequest::textSize`; change both together.
    options.push_back(command
                          .add_option_function<std::string>(
                              "--text-size",
                              [&request](const std::string& name) {
                                  request.textSize = *ui::dynamicTypeSizeNames.valueNamed(name);
                              },
                              "The user's text-size setting: " +
                                  foundation::joined(ui::dynamicTypeSizeNames.names(), ", ") +
                                  " (the three below large draw as large)")
                          ->check(CLI::IsMember(ui::dynamicTypeSizeNames.names()))
                          ->default_str(std::string(
                              ui::dynamicTypeSizeNames.nameOf(ui::DynamicTypeSize::large))));
    CommandLineHelp::valueNamed(options.back(), "xSmall|...|accessibility5");
    options.push_back(
        command
            .add_option_function<std::string>(
                "--layout-direction",
                [&request](const std::string& name) {
                    request.layoutDirection = ui::layoutDirectionNames.valueNamed(name);
                },
                "Force a direction (default: that of the localization the bundle chose)")
            ->check(CLI::IsMember(ui::layoutDirectionNames.names())));
    CommandLineHelp::valueNamed(options.back(),
                                foundation::alternatives(ui::layoutDirectionNames.names()));
    // On `timeline` this makes CLI11 refuse, for example, `--scale 2` without `--pictures`. The
    // other commands pass no option, so their drawing options stand alone.
    if (needed != nullptr) {
        for (CLI::Option* option : options) option->needs(needed);
    }
}

/// Rules that tie options together, each naming the option it refuses; empty when all hold.
std::string crossOptionProblem(const ServedRequest& request) {
    // The problems are tested in turn and the first one found is returned. A preview must have at
    // least one of the three folders; `--audit` alone doesn't supply one, since its section goes
    // into the sheet.
    if (request.command == Command::preview && !request.outputPath && !request.recordFolder &&
        !request.verifyFolder) {
        return "--out: the sheet needs a folder to go to (or use --record or --verify)";
    }

    // The tree and the outline are text and may go to standard output; these three formats may
    // not, so the next rule asks for a path.
    const bool picture = request.format == Format::png || request.format == Format::svg ||
                         request.format == Format::pdf;
    if (request.command == Command::render && picture && !request.outputPath) {
        return "--out: a picture needs a file (or, with several families, a folder) to go to";
    }
    // An empty list means every family, so both a missing `--family` and `--family all` are
    // refused here. Duplicates were dropped earlier, so naming one family twice still counts as
    // one.
    if (request.command == Command::tap && request.families.size() != 1)
        return "--family: a tap needs one family";
    // Counts distinct schemes: `render --scheme light,light` passes and `render --scheme
    // light,dark` doesn't. For `timeline` it depends on `--pictures`, because without pictures
    // nothing is drawn.
    if (request.schemes.size() > 1 && request.command != Command::preview &&
        request.command != Command::audit &&
        !(request.command == Command::timeline && request.picturesFolder)) {
        return "--scheme: only timeline --pictures, preview and audit draw several schemes; " +
               std::string(requestCommandNames.nameOf(request.command)) + " draws one";
    }
    return {};
}

/// The whole command line, declared once, bound to the request it fills. A request names its
/// command first, and then only that command is declared: declaring the options of all eight
/// took a third of a timeline request's instructions.
struct CommandLine {
    CLI::App app;
    // Its initializers have run before the constructor's body declares the options, so
    // `capture_default_str` reads real defaults from it for the help.
    ServedRequest request;

    /// Declares `only`, or every command when the request names none (for the help that lists
    /// them all, or the error that one is missing).
    CommandLine(const std::string& program, std::optional<Command> only)
        : app("The Quellin route widget's extension: answers one request per run, as the widget "
              "host (quellin-host) asks it, with JSON on standard output or pictures",
              program) {
        CommandLineHelp::use(app);
        // Exactly one command must be given. `parseServedRequest` counts on this when it takes the
        // front of the parsed subcommands without testing for an empty list.
        app.require_subcommand(1);
        for (const Command which : requestCommandNames.values()) {
            if (!only || *only == which) declare(which);
        }
    }

    void declare(Command which) {
        // The command is registered under its name from `requestCommandNames`, and the same table
        // turns the chosen subcommand's name back into a `Command` after the parse.
        CLI::App& command = *CommandLineHelp::addCommand(
            app, std::string(requestCommandNames.nameOf(which)), descriptionOf(which));
        // Comes before the switch because the cases look up `--scheme` and `--out` with
        // `get_option`, which throws when the option has not been declared yet.
        addSharedOptions(command, request);
        // Replaces the value name that `addSharedOptions` gave `--scheme`, for the commands that
        // can draw several, so that the help shows a list is possible.
        const auto nameSeveralSchemes = [&command] {
            CommandLineHelp::valueNamed(
                command.get_option("--scheme"),
                foundation::alternatives(ui::colorSchemeNames.names()) + "[,...]");
        };
        switch (which) {
            case Command::describe:
            case Command::placeholder:
                break;
            case Command::snapshot:
                // This flag fills `request.preview`, which is separate from `Command::preview`:
                // the command remains `snapshot`.
                command.add_flag("--preview", request.preview, "Ask as the widget gallery does");
                break;
            case Command::timeline: {
                // Declared before the drawing options because they take this pointer as the option
                // they need. The snapshot option is added without that tie, so `timeline
                // --snapshot FILE` works without pictures.
                CLI::Option* pictures =
                    command
                        .add_option_function<std::string>(
                            "--pictures",
                            [this](const std::string& folder) { request.picturesFolder = folder; },
                            "Folder for a PNG of every entry (created with mode 0700 when missing)")
                        ->check(nonEmptyPath());
                CommandLineHelp::valueNamed(pictures, "DIR");
                addDrawingOptions(command, request, pictures);
                nameSeveralSchemes();
                addSnapshotOption(command, request);
                break;
            }
            // Both commands work on one entry and share its options. They part at the end:
            // `render` chooses a format, while `tap` must have a point.
            case Command::render:
            case Command::tap:
                addSnapshotOption(command, request);
                addDrawingOptions(command, request);
                addEntryOption(command);
                if (which == Command::render) {
                    addFormatOption(command);
                } else {
                    command
                        .add_option_function<std::string>(
                            "--at",
                            [this](const std::string& text) {
                                // `widgetPoint` has already run the same `pointFrom` on this text,
                                // so the optional holds a point. Being required, `--at` can't be
                                // left out and silently become the initial `tapPoint`.
                                request.tapPoint = *pointFrom(text);
                            },
                            "The point in points, as X,Y from the widget's top-leading corner")
                        ->check(widgetPoint())
                        ->required();
                    CommandLineHelp::valueNamed(command.get_option("--at"), "X,Y");
                }
                break;
            // `addPreviewModes` must come last: it fetches the shared, snapshot and drawing
            // options by name to exclude them from `--verify`.
            case Command::preview:
                nameSeveralSchemes();
                addSnapshotOption(command, request);
                addDrawingOptions(command, request);
                addPreviewModes(command);
                break;
            // The two options hidden below stay declared although the audit refuses them. CLI11
            // leaves an option with an empty group name out of the help but still parses it, so
            // `parseServedRequest` can answer with the reason; if they were removed, the user
            // would see a general complaint about an unexpected argument.
            case Command::audit:
                nameSeveralSchemes();
                addSnapshotOption(command, request);
                addDrawingOptions(command, request);
                CommandLineHelp::valueNamed(command.get_option("--out"), "DIR")
                    ->description(
                        "The folder for audit.json, index.html and the pictures that show an "
                        "issue (without it, the JSON goes to standard output)");
                // The audit goes through every size and both directions itself: the options
                // that pick one are refused with that reason, and not listed.
                for (const char* covered : {"--text-size", "--layout-direction"})
                    command.get_option(covered)->group("");
                break;
        }
    }

    [[nodiscard]] static std::string descriptionOf(Command which) {
        // The cases return directly and there is no `default`, so a compiler that warns about
        // unhandled enumerators can point here when a command is added. The return after the
        // switch serves values outside the enumeration.
        switch (which) {
            case Command::describe:
                return "The widget's declaration as JSON";
            case Command::timeline:
                return "The provider's timeline as JSON; with --pictures, also a picture of every "
                       "entry in every asked family and scheme";
            case Command::placeholder:
                return "The placeholder entry as JSON";
            case Command::snapshot:
                return "The gallery or current entry as JSON";
            case Command::render:
                return "An entry laid out in one or more families, as a tree or a picture";
            case Command::tap:
                return "The URL a tap at a point of the entry opens";
            case Command::preview:
                return "The sheet of every state, family and scheme, every text size, the other "
                       "direction and every localization, with an index.html page; or reference "
                       "pictures recorded or verified";
            case Command::audit:
                return "What breaks in every family at every text size, in both directions, in "
                       "each scheme and localization: cut and clipped texts, small links, low "
                       "contrast, missing glyphs; exit status 1 when anything is found";
        }
        return {};
    }

    /// `--entry` of the commands that draw one entry.
    void addEntryOption(CLI::App& command) {
        command
            .add_option_function<std::string>(
                "--entry",
                [this](const std::string& text) {
                    // Names are tried before numbers, in the same order as in the validator.
                    // `--entry placeholder` sets the source and leaves `timelineIndex` at 0;
                    // `--entry 2` matches no name, so the source becomes `timelineIndex` and the
                    // index 2.
                    if (const auto named = entrySourceNames.valueNamed(text)) {
                        request.entrySource = *named;
                    } else {
                        request.entrySource = ServedRequest::EntrySource::timelineIndex;
                        request.timelineIndex = *timelineIndexFrom(text);
                    }
                },
                "The entry drawn: the current one, the placeholder, the gallery's preview, "
                "or the timeline's entry N, counted from 0")
            ->check(entrySource())
            ->default_str("current");
        CommandLineHelp::valueNamed(command.get_option("--entry"),
                                    foundation::alternatives(entrySourceNames.names()) + "|N");
    }

    /// `render`'s `--format`, and what `--out` takes with it.
    void addFormatOption(CLI::App& render) {
        render
            .add_option_function<std::string>(
                "--format",
                [this](const std::string& name) {
                    // The check below admits only names from this table, so the lookup has a
                    // value. The default in the help, tree, repeats the initializer of
                    // `ServedRequest::format` and has to follow it.
                    request.format = *requestFormatNames.valueNamed(name);
                },
                "Output format: the laid-out view tree as JSON, its outline as text, or a picture")
            ->check(CLI::IsMember(requestFormatNames.names()))
            ->default_str(std::string(requestFormatNames.nameOf(Format::tree)));
        CommandLineHelp::valueNamed(render.get_option("--format"),
                                    foundation::alternatives(requestFormatNames.names()));
        // Rewords the `--out` that `addSharedOptions` declared; its callback is unchanged and
        // stores a path. This code doesn't decide whether that path is a file or a folder.
        CommandLineHelp::valueNamed(render.get_option("--out"), "FILE|DIR")
            ->description(
                "Write the output to this file; with several families and a picture "
                "format, the folder for a file per family");
    }

    /// `preview`: a sheet into --out, references recorded into a folder, or the pictures
    /// verified against them; a verification draws what its manifest names, so it takes no
    /// option that would draw something else.
    void addPreviewModes(CLI::App& preview) {
        CLI::Option* out = preview.get_option("--out");
        CommandLineHelp::valueNamed(out, "DIR")
            ->description(
                "The folder for the pictures and index.html; with --verify, for the "
                "report");
        CLI::Option* record =
            preview
                .add_option_function<std::string>(
                    "--record",
                    [this](const std::string& folder) { request.recordFolder = folder; },
                    "Write reference pictures and their manifest (manifest.json) into this folder")
                ->check(nonEmptyPath());
        CommandLineHelp::valueNamed(record, "DIR");
        CLI::Option* verify =
            preview
                .add_option_function<std::string>(
                    "--verify",
                    [this](const std::string& folder) { request.verifyFolder = folder; },
                    "Draw the pictures a reference folder's manifest names and compare them with "
                    "its references; exit status 1 on any mismatch, with a report")
                ->check(nonEmptyPath());
        CommandLineHelp::valueNamed(verify, "DIR");
        // Accepts both ends, 0 and 255. It needs `--verify`, so giving it with a plain sheet or
        // with `--record` is an error and not a setting without effect.
        preview
            .add_option("--tolerance", request.tolerance,
                        "How far each channel of a pixel may be from the reference's, 0 to 255")
            ->check(CLI::Range(0, 255))
            ->needs(verify)
            ->capture_default_str();
        CommandLineHelp::valueNamed(preview.get_option("--tolerance"), "N");
        CLI::Option* audit = preview.add_flag(
            "--audit", request.audit,
            "Add the audit's section to the sheet, and its findings as audit.json beside it");
        // An exclusion in CLI11 works in both directions, so the order on the command line doesn't
        // matter. `--record` stands apart from `--verify`, `--out` and `--audit`; `--verify` may
        // still be combined with `--out`, which then receives the report.
        record->excludes(verify)->excludes(out)->excludes(audit);
        verify->excludes(audit);
        // `get_option` throws for a name that was not declared, so these names must match the
        // declarations exactly. An option added later that changes what is drawn has to be listed
        // here, or a verification would accept it.
        for (const char* drawsSomethingElse :
             {"--now", "--family", "--scheme", "--locale", "--time-zone", "--snapshot", "--device",
              "--scale", "--rendering-mode", "--redacted", "--text-size", "--layout-direction"}) {
            verify->excludes(preview.get_option(drawsSomethingElse));
        }
    }
};

}  // namespace

// Fills one field of the result: `request` on success, `helpText` for `--help`, `error` otherwise.
// A caller can therefore tell the outcome by which field is filled.
ServedRequestParse parseServedRequest(const std::vector<std::string>& arguments) {
    ServedRequestParse result;
    // Drops the program name. The test for an empty vector is needed because `begin() + 1` would
    // otherwise step past its end.
    std::vector<std::string> rest(arguments.empty() ? arguments.begin() : arguments.begin() + 1,
                                  arguments.end());
    std::optional<Command> named;
    // A command has to come first to be recognised here. With no words, or with an option in front
    // such as `--help`, `named` stays empty and `CommandLine` declares the full set of commands.
    if (!rest.empty() && !rest.front().starts_with("-")) {
        named = requestCommandNames.valueNamed(rest.front());
        // CLI11 would call an unknown word a surplus argument; name it as the command it was
        // meant to be.
        if (!named) {
            result.error = "unknown command '" + rest.front() + "' (expected " +
                           foundation::joined(requestCommandNames.names(), ", ") + ")";
            return result;
        }
    }
    CommandLine line(arguments.empty() ? "quellin-widgets" : arguments.front(), named);
    // `tap --at 40,120` becomes `40,120`, `--at`, `tap`, and CLI11 takes words from the back.
    std::reverse(rest.begin(), rest.end());  // CLI11 takes a reversed argument vector
    // The help handler must stand before the general one: `CallForHelp` derives from `ParseError`,
    // so in the other order a request for help would be reported as an error.
    try {
        line.app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        result.helpText = line.app.help();  // the chosen command's help, when there is one
        return result;
    } catch (const CLI::ParseError& error) {
        result.error = error.what();
        return result;
    }
    const CLI::App* chosen = line.app.get_subcommands().front();
    // Set after the parse, so the option callbacks can't rely on `request.command`; until here it
    // holds its initial value, `describe`. The lookup can't fail, since the subcommands were named
    // from this table.
    line.request.command = *requestCommandNames.valueNamed(chosen->get_name());
    if (line.request.command == Command::audit) {
        // What the audit goes through itself is not an option of it.
        for (const char* covered : {"--text-size", "--layout-direction"}) {
            // Tests whether the option was given and not what it says, so `--text-size large` is
            // refused too, although large is the default. The callback has already written the
            // value, but returning here leaves `result.request` empty.
            if (chosen->get_option(covered)->count() > 0) {
                result.error =
                    std::string(covered) + ": the audit checks every text size in both directions";
                return result;
            }
        }
    }
    // A sheet and an audit show both schemes unless asked for some.
    if ((line.request.command == Command::preview || line.request.command == Command::audit) &&
        chosen->get_option("--scheme")->count() == 0)
        line.request.schemes = {ui::ColorScheme::light, ui::ColorScheme::dark};
    // Runs last because it reads the command and the schemes, which were settled just above. An
    // option's own callback couldn't apply these rules, as it may run before the other options
    // have been read.
    result.error = crossOptionProblem(line.request);
    // The request is handed over only when no rule objected. Moving it out is possible because the
    // parse has ended and the callbacks that refer to it won't run again.
    if (result.error.empty()) result.request = std::move(line.request);
    return result;
}

}  // namespace widgetkit
