// The companion app's side of the shared snapshot file, as a command-line tool: writes a
// snapshot through the same store the widget reads, reads it back, and says where it lives;
// and, as apps do through the widget center, asks the live host for a reload
// (WidgetCenterCommands). Unlike the extension, which stays silent, this tool explains every
// failure: it listens to the base services through a diagnostic recorder, as the widget host does
// for the live host, so both give the same reason for one file.

#include <CLI/CLI.hpp>
#include <cstddef>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"
#include "SnapshotWarnings.hpp"
#include "WidgetCenterCommands.hpp"
#include "contract/ExitStatus.hpp"
#include "foundation/CommandLineHelp.hpp"
#include "foundation/Data.hpp"
#include "foundation/DiagnosticRecorder.hpp"
#include "foundation/ISO8601.hpp"

namespace {

// A file that cannot be found, read or written; the widget's own statuses say the rest.
constexpr int kFailure = 1;
constexpr int kSuccess = contract::exitCode(contract::ExitStatus::success);
constexpr int kBadArgument = contract::exitCode(contract::ExitStatus::badArgument);

/// What the recorder heard, or `fallback` when the base services said nothing.
std::string explanation(const foundation::DiagnosticRecorder& recorder, const char* fallback) {
    const std::optional<foundation::ReadingProblem> problem = recorder.problem();
    return problem ? problem->message : fallback;
}

int printLocation() {
    const foundation::DiagnosticRecorder recorder;
    const std::optional<foundation::URL> url = QuellinWidgetStore::snapshotURL();
    if (!url) {
        std::cerr << "quellin-snapshot: "
                  << explanation(recorder, "the snapshot file has no location") << '\n';
        return kFailure;
    }
    std::cout << url->fileSystemPath() << '\n';
    return kSuccess;
}

int printSnapshot() {
    const foundation::DiagnosticRecorder recorder;
    const std::optional<QuellinWidgetSnapshot> snapshot = QuellinWidgetStore::read();
    if (!snapshot) {
        std::cerr << "quellin-snapshot: " << explanation(recorder, "the snapshot could not be read")
                  << '\n';
        return kFailure;
    }
    std::cout << foundation::JSONEncoder().encode(*snapshot).value_or("{}") << '\n';
    return kSuccess;
}

struct FieldFlags {
    std::optional<std::string> updatedAt, status, routeState, hasRoute, distance, mode, appearance;
    std::optional<double> progress, remaining;

    [[nodiscard]] bool any() const {
        return updatedAt || status || routeState || hasRoute || distance || mode || appearance ||
               progress || remaining;
    }
};

std::optional<QuellinWidgetSnapshot> snapshotFromFlags(const FieldFlags& flags,
                                                       std::string& error) {
    QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
    snapshot.updatedAt = foundation::Date::now();
    if (flags.updatedAt && *flags.updatedAt != "now") {
        if (*flags.updatedAt == "never") {
            snapshot.updatedAt = foundation::Date::distantPast();
        } else if (auto date = foundation::dateFromISO8601(*flags.updatedAt)) {
            snapshot.updatedAt = *date;
        } else {
            error = "--updated-at: '" + *flags.updatedAt +
                    "' is not now, never or an ISO 8601 date-time";
            return std::nullopt;
        }
    }
    if (flags.hasRoute) {
        if (*flags.hasRoute != "true" && *flags.hasRoute != "false") {
            error = "--has-route: '" + *flags.hasRoute + "' is neither true nor false";
            return std::nullopt;
        }
        snapshot.hasRoute = *flags.hasRoute == "true";
    }
    if (flags.status) snapshot.status = *flags.status;
    if (flags.routeState) snapshot.routeState = *flags.routeState;
    if (flags.distance) snapshot.distance = *flags.distance;
    if (flags.mode) snapshot.mode = *flags.mode;
    if (flags.appearance) snapshot.appearance = *flags.appearance;
    if (flags.progress) snapshot.progress = *flags.progress;
    if (flags.remaining) snapshot.remaining = *flags.remaining;
    return snapshot;
}

int writeSnapshot(const FieldFlags& flags) {
    std::optional<QuellinWidgetSnapshot> snapshot;
    if (flags.any()) {
        std::string error;
        snapshot = snapshotFromFlags(flags, error);
        if (!snapshot) {
            std::cerr << "quellin-snapshot: " << error << '\n';
            return kBadArgument;
        }
    } else {
        // One byte past the limit tells a longer input from one of the limit's length, and
        // nothing more is read: an endless input (a device, a pipe that keeps writing) ends here.
        const std::size_t limit = QuellinWidgetStore::maximumDocumentSize;
        std::optional<foundation::Data> input;
        {
            const foundation::DiagnosticRecorder recorder;
            input = foundation::Data::contentsOfStandardInput(limit);
            if (!input) {
                std::cerr << "quellin-snapshot: "
                          << explanation(recorder, "standard input cannot be read")
                          << "; nothing written\n";
                return kFailure;
            }
        }
        if (input->count() > limit) {
            std::cerr << "quellin-snapshot: standard input holds more than the widget's limit of "
                      << limit << " bytes for a snapshot document; nothing written\n";
            return kBadArgument;
        }
        const std::string_view document = input->bytes();
        const foundation::DiagnosticRecorder recorder;
        snapshot = foundation::JSONDecoder().decode<QuellinWidgetSnapshot>(document);
        if (!snapshot) {
            std::cerr << "quellin-snapshot: standard input is not a valid snapshot document: "
                      << explanation(recorder, "refused") << "; nothing written\n";
            return kBadArgument;
        }
    }
    std::optional<std::string> encoded;
    {
        const foundation::DiagnosticRecorder recorder;
        encoded = foundation::JSONEncoder().encode(*snapshot);
        if (!encoded) {
            std::cerr << "quellin-snapshot: "
                      << explanation(recorder, "the snapshot has no JSON form")
                      << "; nothing written\n";
            return kBadArgument;
        }
    }
    // The widget refuses a file over its limit and would show the empty snapshot instead, so a
    // document that long is no snapshot the companion app may hand it.
    if (encoded->size() > QuellinWidgetStore::maximumDocumentSize) {
        std::cerr << "quellin-snapshot: the snapshot document would be " << encoded->size()
                  << " bytes, over the widget's limit of "
                  << QuellinWidgetStore::maximumDocumentSize << " bytes; nothing written\n";
        return kBadArgument;
    }
    // Legal values that are almost surely mistakes are written, as the store writes them, and
    // named, so that the app's developer learns of them before a user does.
    for (const snapshot_tool::SnapshotWarning& warning :
         snapshot_tool::doubtfulValues(*snapshot, foundation::Date::now())) {
        std::cerr << "quellin-snapshot: warning: " << warning.message << '\n';
    }
    const foundation::DiagnosticRecorder recorder;
    if (!QuellinWidgetStore::write(*snapshot)) {
        std::cerr << "quellin-snapshot: "
                  << explanation(recorder,
                                 "the snapshot file could not be written; the old one is unchanged")
                  << '\n';
        return kFailure;
    }
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    using foundation::CommandLineHelp;
    CLI::App app{
        "Writes, reads and locates the widget's shared snapshot file, and asks the live "
        "host for reloads.",
        "quellin-snapshot"};
    CommandLineHelp::use(app);
    app.require_subcommand(1);
    CLI::App* whereCommand =
        CommandLineHelp::addCommand(app, "where", "Print the path of the shared snapshot file");
    CLI::App* readCommand = CommandLineHelp::addCommand(
        app, "read", "Print the shared snapshot, or say why there is none");
    CLI::App* writeCommand = CommandLineHelp::addCommand(
        app, "write",
        "Write a snapshot document from standard input; or, when any field flag is given, a "
        "snapshot made of those fields, the rest taken from the empty snapshot and the update "
        "time now");
    FieldFlags flags;
    struct Field {
        const char* option;
        const char* value;
        const char* description;
        std::optional<std::string>* text;
        std::optional<double>* number;
    };
    const Field fields[] = {
        {"--updated-at", "now|never|ISO-8601", "When the app reported, e.g. 2025-12-15T14:00:00Z",
         &flags.updatedAt, nullptr},
        {"--status", "STATUS", "Activity text, e.g. Spoofing", &flags.status, nullptr},
        {"--route-state", "STATE", "ready, running, paused or finished", &flags.routeState,
         nullptr},
        {"--has-route", "true|false", "Whether a route is planned", &flags.hasRoute, nullptr},
        {"--distance", "DISTANCE", "Formatted distance, e.g. \"2.40 km\"", &flags.distance,
         nullptr},
        {"--mode", "MODE", "Travel mode, e.g. Walk", &flags.mode, nullptr},
        {"--progress", "FRACTION", "Fraction done, 0 to 1", nullptr, &flags.progress},
        {"--remaining", "SECONDS", "Seconds left", nullptr, &flags.remaining},
        {"--appearance", "APPEARANCE",
         "dark, system or light (another text draws the light palette)", &flags.appearance,
         nullptr},
    };
    for (const Field& field : fields) {
        CLI::Option* option =
            field.text != nullptr
                ? writeCommand->add_option(field.option, *field.text, field.description)
                : writeCommand->add_option(field.option, *field.number, field.description);
        CommandLineHelp::valueNamed(option, field.value);
    }
    std::optional<std::string> reloadKind;
    CLI::App* reloadCommand = CommandLineHelp::addCommand(
        app, "reload",
        "Ask the live host (quellin-host) for new timelines of the widget, through the widget "
        "center on the session bus, and print what it did");
    CommandLineHelp::valueNamed(
        reloadCommand->add_option("--kind", reloadKind,
                                  "Only the widgets of this kind (QuellinRouteWidget); default: "
                                  "all"),
        "KIND");
    CLI::App* configurationsCommand = CommandLineHelp::addCommand(
        app, "configurations", "List the widgets the live host shows, as JSON");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == kSuccess ? kSuccess : kBadArgument;
    }
    if (whereCommand->parsed()) return printLocation();
    if (readCommand->parsed()) return printSnapshot();
    if (reloadCommand->parsed()) return tool::reloadTimelines(reloadKind);
    if (configurationsCommand->parsed()) return tool::printCurrentConfigurations();
    return writeSnapshot(flags);
}
