/*
 * Turns the argument list into a HostRequest in two stages. CLI11 first sorts the words into plain
 * local variables; then each value is checked and converted in turn, and the first one that is
 * wrong ends the parse with its message. The request is handed over only at the very end, so a
 * failed parse never exposes a half-filled one. Rules that span options, such as a tap needing a
 * family or a picture needing a path, are settled here because the drawing commands dereference
 * those fields untested.
 */
#include "QuellinWidgets/platform/widgetkit/HostRequest.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <memory>

#include "QuellinWidgets/platform/foundation/ISO8601.hpp"
#include "QuellinWidgets/platform/foundation/Internationalization.hpp"

namespace widgetkit {

namespace {

// Built from allFamilies() so that the help text and the error message follow the list of families
// by themselves. The leading "all" is not a family: the parser turns it into an absent one.
std::string familyChoices() {
    std::string choices = "all";
    for (WidgetFamily family : allFamilies()) choices += ", " + std::string(familyName(family));
    return choices;
}

bool isCommand(const CLI::App& app, const std::string& word) {
    // Passing an empty filter returns the declared subcommands; calling this without an argument
    // would return only those already parsed, and there are none yet at this point.
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->check_name(word)) return true;
    }
    return false;
}

}  // namespace

HostRequestParse parseHostRequest(const std::vector<std::string>& arguments) {
    HostRequestParse result;
    const std::string program = arguments.empty() ? "quellin-widgets" : arguments.front();
    CLI::App app{"Widget host: serves timeline and render requests for the widget.", program};
    app.require_subcommand(1);

    // These initial values are the defaults for options left out, and also for options a command
    // does not have. A timeline request, say, keeps format "tree" and entry "current" and so
    // passes the checks below, which run for every command.
    std::string now, family = "all", scheme = "light", locale, timeZone, format = "tree", out, entry = "current";
    std::string device, renderingMode, at;
    double scale = 3;
    bool preview = false, redacted = false;
    // All commands bind their options to the same variables by reference. That works because
    // exactly one command is accepted per run, and the variables must outlive app.parse, which
    // fills them.
    auto addShared = [&](CLI::App* command) {
        command->add_option("--now", now, "Pin the clock to an ISO 8601 date-time");
        command->add_option("--family", family, "Widget family, or all (" + familyChoices() + ")");
        command->add_option("--scheme", scheme, "Colour scheme: light or dark");
        command->add_option("--locale", locale, "Locale identifier, e.g. en_US");
        command->add_option("--time-zone", timeZone, "IANA time zone, e.g. Europe/Berlin");
        command->add_option("--out", out, "Write the output to this file (a folder for several pictures)");
    };
    auto addDrawing = [&](CLI::App* command) {
        command->add_option("--device", device, "Phone whose widget sizes to use: 6.1-inch (default), 6.7-inch, 4.7-inch");
        command->add_option("--scale", scale, "Pixels per point of PNG pictures: 1, 2 or 3 (default 3)");
        command->add_option("--rendering-mode", renderingMode,
                            "fullColor, vibrant or accented (default: fullColor on the home screen, vibrant on the lock screen)");
        command->add_flag("--redacted", redacted, "Draw privacy-sensitive content as placeholders");
    };
    CLI::App* describe = app.add_subcommand("describe", "The widget's declaration as JSON");
    CLI::App* timeline = app.add_subcommand("timeline", "The provider's timeline as JSON");
    CLI::App* placeholder = app.add_subcommand("placeholder", "The placeholder entry as JSON");
    CLI::App* snapshot = app.add_subcommand("snapshot", "The gallery or current entry as JSON");
    snapshot->add_flag("--preview", preview, "Ask as the widget gallery does");
    CLI::App* render = app.add_subcommand("render", "An entry laid out in one or all families, as a tree or a picture");
    render->add_option("--entry", entry, "current, placeholder, preview, or an index into the timeline");
    render->add_option("--format", format, "tree, outline, png, svg or pdf");
    CLI::App* tap = app.add_subcommand("tap", "The URL a tap at a point of the current entry opens");
    tap->add_option("--at", at, "The point in points, as X,Y from the widget's top-leading corner")->required();
    CLI::App* gallery = app.add_subcommand(
        "preview", "Pictures of every family in light and dark for every entry, with an index.html contact sheet");
    for (CLI::App* command : {describe, timeline, placeholder, snapshot, render, tap, gallery}) addShared(command);
    for (CLI::App* command : {render, tap, gallery}) addDrawing(command);

    // Drops the program name. The test for an empty list matters, since stepping one past the
    // beginning of an empty vector is undefined.
    std::vector<std::string> rest(arguments.empty() ? arguments.begin() : arguments.begin() + 1,
                                  arguments.end());
    // CLI11 would call an unknown word a surplus argument; name it as the command it was meant to be.
    if (!rest.empty() && !rest.front().starts_with("-") && !isCommand(app, rest.front())) {
        result.error = "unknown command '" + rest.front() +
                       "' (expected describe, timeline, placeholder, snapshot, render, tap or preview)";
        return result;
    }
    std::reverse(rest.begin(), rest.end());  // CLI11 takes a reversed argument vector
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp&) {
        result.helpText = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.error = error.what();
        return result;
    }

    HostRequest request;
    using Command = HostRequest::Command;
    // The list cannot be empty, because require_subcommand(1) makes the parse fail unless one
    // command was given.
    CLI::App* chosen = app.get_subcommands().front();
    request.command = chosen == describe      ? Command::describe
                      : chosen == timeline    ? Command::timeline
                      : chosen == placeholder ? Command::placeholder
                      : chosen == snapshot    ? Command::snapshot
                      : chosen == render      ? Command::render
                      : chosen == tap         ? Command::tap
                                              : Command::preview;
    request.preview = preview;

    if (!now.empty()) {
        request.now = foundation::dateFromISO8601(now);
        if (!request.now) {
            result.error = "--now: '" + now + "' is not an ISO 8601 date-time such as 2025-12-15T14:00:00Z";
            return result;
        }
    }
    // With "all" the family stays absent, and render later reads that absence as the sign to treat
    // --out as a folder and to answer with an array.
    if (family != "all") {
        request.family = familyNamed(family);
        if (!request.family) {
            result.error = "--family: unknown family '" + family + "' (expected " + familyChoices() + ")";
            return result;
        }
    }
    if (scheme == "light" || scheme == "dark") {
        request.scheme = scheme == "dark" ? ui::ColorScheme::dark : ui::ColorScheme::light;
    } else {
        result.error = "--scheme: '" + scheme + "' is neither light nor dark";
        return result;
    }
    // The device's defaults are looked up only when a command shows text: loading ICU's locale
    // and zone data costs a timeline request memory it never uses.
    request.locale = locale;
    // An empty name skips the check and is passed on as it is, to mean the device's own locale;
    // the time zone below is treated the same way.
    if (!locale.empty() && !foundation::isKnownLocaleIdentifier(locale)) {
        result.error = "--locale: unknown locale '" + locale + "'";
        return result;
    }
    request.timeZone = timeZone;
    if (!timeZone.empty() && !foundation::isKnownTimeZoneIdentifier(timeZone)) {
        result.error = "--time-zone: unknown time zone '" + timeZone + "'";
        return result;
    }
    using Format = HostRequest::Format;
    const std::pair<const char*, Format> formats[] = {
        {"tree", Format::tree}, {"outline", Format::outline}, {"png", Format::png}, {"svg", Format::svg}, {"pdf", Format::pdf}};
    const auto* chosenFormat = std::find_if(std::begin(formats), std::end(formats),
                                            [&](const auto& named) { return format == named.first; });
    if (chosenFormat == std::end(formats)) {
        result.error = "--format: unknown format '" + format + "' (expected tree, outline, png, svg or pdf)";
        return result;
    }
    request.format = chosenFormat->second;
    if (!out.empty()) request.outputPath = out;
    const bool isPicture = request.format != Format::tree && request.format != Format::outline;
    if (request.command == Command::preview && !request.outputPath) {
        result.error = "--out: the gallery needs a folder to go to";
        return result;
    }
    // Trees and outlines may go without a path, as render then prints them on standard output;
    // picture bytes are only ever written to files.
    if (request.command == Command::render && isPicture && !request.outputPath) {
        result.error = "--out: a picture needs a file (or, with --family all, a folder) to go to";
        return result;
    }

    if (!device.empty()) {
        std::optional<DeviceProfile> profile = DeviceProfile::named(device);
        if (!profile) {
            std::string names;
            for (const DeviceProfile& known : DeviceProfile::all()) names += (names.empty() ? "" : ", ") + known.name;
            result.error = "--device: unknown device '" + device + "' (expected " + names + ")";
            return result;
        }
        request.device = *profile;
    }
    // Exact comparison is fine here because 1, 2 and 3 are represented exactly. 2.0 is accepted,
    // 1.5 is refused, and so is NaN, which differs from all three. The stream prints 1.5 in the
    // message, where std::to_string would give 1.500000.
    if (scale != 1 && scale != 2 && scale != 3) {
        std::ostringstream shown;
        shown << scale;
        result.error = "--scale: " + shown.str() + " is not 1, 2 or 3";
        return result;
    }
    request.scale = scale;
    if (!renderingMode.empty()) {
        request.renderingMode = ui::renderingModeNamed(renderingMode);
        if (!request.renderingMode) {
            result.error = "--rendering-mode: unknown mode '" + renderingMode + "' (expected fullColor, vibrant or accented)";
            return result;
        }
    }
    request.redacted = redacted;
    if (request.command == Command::tap) {
        // A tap point is measured on one widget's canvas, so "all" has no meaning for it.
        if (!request.family) {
            result.error = "--family: a tap needs one family";
            return result;
        }
        double x = 0, y = 0;
        char comma = 0;
        std::istringstream point(at);
        // "40,120" reads as 40, the comma and 120, with nothing left over. Spaces around the
        // numbers are accepted, but "40;120" fails on the separator and "40,120,7" on the leftover
        // text. Whether the point lies on the widget is tested later by tap, once the canvas is
        // known.
        if (!(point >> x >> comma >> y) || comma != ',' || !(point >> std::ws).eof() || !std::isfinite(x) ||
            !std::isfinite(y)) {
            result.error = "--at: '" + at + "' is not a point such as 40,120";
            return result;
        }
        request.tapPoint = {x, y};
    }

    using Source = HostRequest::EntrySource;
    if (entry == "current") {
        request.entrySource = Source::current;
    } else if (entry == "placeholder") {
        request.entrySource = Source::placeholder;
    } else if (entry == "preview") {
        request.entrySource = Source::preview;
    } else {
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), index);
        // Both tests are needed: from_chars reports no error for "2x" but stops before the x.
        // "-1", an empty string and a number too large for the type fail on the error code. The
        // upper bound depends on the timeline, so entryToRender checks it.
        if (error != std::errc() || end != entry.data() + entry.size()) {
            result.error = "--entry: '" + entry + "' is not current, placeholder, preview or an index";
            return result;
        }
        request.entrySource = Source::timelineIndex;
        request.timelineIndex = index;
    }
    result.request = request;
    return result;
}

}  // namespace widgetkit
