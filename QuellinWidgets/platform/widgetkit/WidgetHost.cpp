/*
 * Turns one command line into one answer and an exit status. The arguments are parsed first, and
 * help text or a parse error ends the run there, before the widget declaration is used. Otherwise
 * the clock is pinned if the request names a moment, missing locale and time zone are filled in,
 * and one command handler builds the answer, which is then written out. A handler reports failure
 * by throwing, which becomes a message on the error stream and a nonzero path through the catch
 * blocks.
 */
#include "QuellinWidgets/platform/widgetkit/WidgetHost.hpp"

#include <ostream>

#include "QuellinWidgets/platform/foundation/Internationalization.hpp"
#include "QuellinWidgets/platform/widgetkit/HostCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/HostExitStatus.hpp"
#include "QuellinWidgets/platform/widgetkit/HostRequest.hpp"
#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"

namespace widgetkit {

namespace {

using namespace detail;
using Command = HostRequest::Command;

/// The request with the device's locale and time zone filled in where it names none. Only
/// the commands that show texts need them: looking them up loads ICU's locale and zone data,
/// which a timeline request never uses.
HostRequest withDeviceDefaults(HostRequest request) {
    // A timeline request counts only when it also names a pictures folder. Placeholder and
    // snapshot requests never count, so their locale and time zone may stay empty.
    const bool showsTexts = request.command == Command::describe || request.command == Command::render ||
                            request.command == Command::tap || request.command == Command::preview ||
                            (request.command == Command::timeline && request.picturesFolder);
    if (!showsTexts) return request;
    if (request.locale.empty()) request.locale = foundation::deviceLocaleIdentifier();
    if (request.timeZone.empty()) request.timeZone = foundation::deviceTimeZoneIdentifier();
    return request;
}

HostAnswer answer(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& err) {
    switch (request.command) {
        case Command::describe: return describe(request, widget);
        case Command::timeline: return timeline(request, widget, err);
        case Command::placeholder: return placeholder(request, widget);
        case Command::snapshot: return snapshot(request, widget);
        case Command::render: return render(request, widget, err);
        case Command::tap: return tap(request, widget);
        case Command::preview: return preview(request, widget, err);
    }
    // Reached only when the command holds a value outside the cases above; runWidgetHost catches
    // the failure and returns its status.
    throw HostFailure{HostExitStatus::requestFault, "unknown command"};
}

}  // namespace

int runWidgetHost(const WidgetConfiguration& widget, const std::vector<std::string>& arguments,
                  std::ostream& out, std::ostream& err) {
    const std::string program = arguments.empty() ? "quellin-widgets" : arguments.front();
    const HostRequestParse parsed = parseHostRequest(arguments);
    if (!parsed.helpText.empty()) {
        out << parsed.helpText;
        return exitCode(HostExitStatus::success);
    }
    if (!parsed.request) {
        err << program << ": " << parsed.error << '\n';
        return exitCode(HostExitStatus::badArgument);
    }
    // Pinned before any handler runs, so that a provider asking for the current time gets the
    // requested moment from its first call.
    if (parsed.request->now) foundation::pinNow(*parsed.request->now);
    try {
        const HostRequest request = withDeviceDefaults(*parsed.request);
        writeAnswer(answer(request, widget, err), request, out);
        return exitCode(HostExitStatus::success);
    } catch (const HostFailure& failure) {
        err << program << ": " << failure.message << '\n';
        // A HostFailure brings its own status, while any other standard exception, such as one
        // thrown inside a provider, ends as a request fault below.
        return exitCode(failure.status);
    } catch (const std::exception& error) {
        err << program << ": " << error.what() << '\n';
        return exitCode(HostExitStatus::requestFault);
    }
}

}  // namespace widgetkit
