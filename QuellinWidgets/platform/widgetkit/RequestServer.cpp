/*
 * Takes one request from its arguments to an exit status. The arguments are parsed, the clock is
 * pinned, device defaults are filled in and a given document is opened before the command runs, so
 * that the command finds all of it in place. Its answer goes to out, while notes and failures go
 * to err. Commands report failure by throwing, and serveRequest is where that becomes a message
 * and a status.
 */
#include "QuellinWidgets/platform/widgetkit/RequestServer.hpp"

#include <optional>
#include <ostream>

#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"
#include "contract/ExitStatus.hpp"
#include "contract/GivenSnapshotDocument.hpp"
#include "foundation/Internationalization.hpp"
#include "foundation/PinnedClock.hpp"

namespace widgetkit {

namespace {

using namespace detail;
using Command = ServedRequest::Command;

/// The request with the device's locale and time zone filled in where it names none. Only
/// the commands that show texts need them: looking them up loads ICU's locale and zone data,
/// which a timeline request never uses.
ServedRequest withDeviceDefaults(ServedRequest request) {
    // A timeline counts only when it also draws pictures into a folder. A new command that shows
    // texts has to be added here, or it runs with an empty locale and time zone.
    const bool showsTexts = request.command == Command::describe ||
                            request.command == Command::render || request.command == Command::tap ||
                            request.command == Command::preview ||
                            request.command == Command::audit ||
                            (request.command == Command::timeline && request.picturesFolder);
    if (!showsTexts) return request;
    // An empty string stands for none named; a value the request gives is kept.
    if (request.locale.empty()) request.locale = foundation::deviceLocaleIdentifier();
    if (request.timeZone.empty()) request.timeZone = foundation::deviceTimeZoneIdentifier();
    return request;
}

RequestAnswer answer(const ServedRequest& request, const WidgetConfiguration& widget,
                     std::ostream& err) {
    switch (request.command) {
        case Command::describe:
            return describe(request, widget);
        case Command::timeline:
            return timeline(request, widget, err);
        case Command::placeholder:
            return placeholder(request, widget);
        case Command::snapshot:
            return snapshot(request, widget);
        case Command::render:
            return render(request, widget, err);
        case Command::tap:
            return tap(request, widget);
        case Command::preview:
            return preview(request, widget, err);
        case Command::audit:
            return audit(request, widget, err);
    }
    // Reached only by a command value that has no case above.
    throw RequestFailure{contract::ExitStatus::requestFault, "unknown command"};
}

}  // namespace

int serveRequest(const WidgetConfiguration& widget, const std::vector<std::string>& arguments,
                 std::ostream& out, std::ostream& err) {
    // Kept outside the try block so that the handlers can still name the program.
    const std::string program = arguments.empty() ? "quellin-widgets" : arguments.front();
    try {
        // Checking a locale or a zone may need the locale library, which may fail to load.
        const ServedRequestParse parsed = parseServedRequest(arguments);
        // Asked before the request, so that help ends in success and is not taken for a failed
        // parse.
        if (!parsed.helpText.empty()) {
            out << parsed.helpText;
            return contract::exitCode(contract::ExitStatus::success);
        }
        if (!parsed.request) {
            err << program << ": " << parsed.error << '\n';
            return contract::exitCode(contract::ExitStatus::badArgument);
        }
        // Pinned before any command runs, so that whatever reads the clock sees the same moment.
        // Without a named moment, recordReferences pins one itself.
        if (parsed.request->now) foundation::pinNow(*parsed.request->now);
        const ServedRequest request = withDeviceDefaults(*parsed.request);
        // For the whole request, so that every provider call reads the one document.
        std::optional<contract::GivenSnapshotDocument> given;
        // Stays open until the answer is written; recordReferences reaches it through
        // GivenSnapshotDocument::current() to copy it beside the pictures.
        if (request.snapshotDocument) given.emplace(*request.snapshotDocument);
        const RequestAnswer answered = answer(request, widget, err);
        // Inside the try block, so a failure to write the answer is reported like any other. The
        // status comes from the answer, as a check that found something still answers in full.
        writeAnswer(answered, request, out);
        return contract::exitCode(answered.status);
    } catch (const RequestFailure& failure) {
        // RequestFailure does not derive from std::exception, so it needs this handler of its own,
        // which keeps the status the command chose. Standard exceptions all end as requestFault
        // below.
        err << program << ": " << failure.message << '\n';
        return contract::exitCode(failure.status);
    } catch (const std::exception& error) {
        err << program << ": " << error.what() << '\n';
        return contract::exitCode(contract::ExitStatus::requestFault);
    }
}

}  // namespace widgetkit
