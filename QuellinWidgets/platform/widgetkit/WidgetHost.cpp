#include "QuellinWidgets/platform/widgetkit/WidgetHost.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>

#include "QuellinWidgets/platform/foundation/Data.hpp"
#include "QuellinWidgets/platform/foundation/Internationalization.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/widgetkit/HostCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/HostRequest.hpp"

namespace widgetkit {

namespace detail {

ui::EnvironmentValues environmentFor(const HostRequest& request, WidgetFamily family, ui::ColorScheme scheme) {
    ui::EnvironmentValues values;
    values.widgetFamily = family;
    values.colorScheme = scheme;
    values.locale = request.locale;
    values.timeZone = request.timeZone;
    return values;
}

AnyTimelineEntry requireSnapshot(const WidgetConfiguration& widget, const TimelineProviderContext& context) {
    std::optional<AnyTimelineEntry> entry = widget.snapshot(context);
    if (!entry) throw HostFailure{kHostFaultStatus, "the provider never answered the snapshot request"};
    return *entry;
}

AnyTimeline requireTimeline(const WidgetConfiguration& widget, const TimelineProviderContext& context) {
    std::optional<AnyTimeline> timeline = widget.timeline(context);
    if (!timeline) throw HostFailure{kHostFaultStatus, "the provider never answered the timeline request"};
    return *timeline;
}

void writeOutput(const std::string& path, const std::string& bytes) {
    const foundation::URL target = foundation::URL::fileURL(std::filesystem::absolute(path).string());
    if (!foundation::Data(bytes).write(target, foundation::Data::WritingOptions::atomic)) {
        throw HostFailure{kBadArgumentStatus, "--out: cannot write '" + path + "'"};
    }
}

}  // namespace detail

namespace {

using Json = nlohmann::ordered_json;
using namespace detail;

Json entryDocument(const AnyTimelineEntry& entry) {
    if (std::optional<std::string> document = entry.document()) return Json::parse(*document);
    // An entry that cannot be written as JSON still has a date the host can show.
    return Json{{"date", entry.date.timeIntervalSinceReferenceDate}, {"document", nullptr}};
}

Json reloadDocument(const TimelineReloadPolicy& policy) {
    switch (policy.kind()) {
        case TimelineReloadPolicy::Kind::after: return policy.date().timeIntervalSinceReferenceDate;
        case TimelineReloadPolicy::Kind::atEnd: return "atEnd";
        case TimelineReloadPolicy::Kind::never: return "never";
    }
    return nullptr;
}

std::string describe(const HostRequest& request, const WidgetConfiguration& widget) {
    const ui::TextResolver texts(environmentFor(request, WidgetFamily::systemSmall, request.scheme));
    Json families = Json::array();
    for (WidgetFamily family : widget.supportedFamilies) families.push_back(familyName(family));
    return Json{{"kind", widget.kind},
                {"displayName", texts.resolve(widget.displayName)},
                {"description", texts.resolve(widget.description)},
                {"supportedFamilies", families}}
        .dump();
}

/// The request with the device's locale and time zone filled in where it names none.
HostRequest withDeviceDefaults(HostRequest request) {
    if (request.locale.empty()) request.locale = foundation::deviceLocaleIdentifier();
    if (request.timeZone.empty()) request.timeZone = foundation::deviceTimeZoneIdentifier();
    return request;
}

void serve(const HostRequest& given, const WidgetConfiguration& widget, std::ostream& out, std::ostream& err) {
    // Only the commands that show texts need the device's locale and zone, looked up once here
    // rather than for every family and scheme they draw.
    using Command = HostRequest::Command;
    const bool showsTexts = given.command == Command::describe || given.command == Command::render ||
                            given.command == Command::tap || given.command == Command::preview;
    const HostRequest request = showsTexts ? withDeviceDefaults(given) : given;
    TimelineProviderContext context;
    if (request.family) context.family = *request.family;
    std::string document;
    switch (request.command) {
        case HostRequest::Command::describe: document = describe(request, widget); break;
        case HostRequest::Command::timeline: {
            const AnyTimeline timeline = requireTimeline(widget, context);
            Json entries = Json::array();
            for (const AnyTimelineEntry& entry : timeline.entries) entries.push_back(entryDocument(entry));
            document = Json{{"entries", entries}, {"reloadAfter", reloadDocument(timeline.policy)}}.dump();
            break;
        }
        case HostRequest::Command::placeholder: document = entryDocument(widget.placeholder(context)).dump(); break;
        case HostRequest::Command::snapshot:
            context.isPreview = request.preview;
            document = entryDocument(requireSnapshot(widget, context)).dump();
            break;
        case HostRequest::Command::render: return render(request, widget, out, err);
        case HostRequest::Command::tap: return tap(request, widget, out, err);
        case HostRequest::Command::preview: return preview(request, widget, out, err);
    }
    document += '\n';
    if (request.outputPath) {
        writeOutput(*request.outputPath, document);
    } else {
        out << document;
    }
}

}  // namespace

int runWidgetHost(const WidgetConfiguration& widget, const std::vector<std::string>& arguments,
                  std::ostream& out, std::ostream& err) {
    const std::string program = arguments.empty() ? "quellin-widgets" : arguments.front();
    const HostRequestParse parsed = parseHostRequest(arguments);
    if (!parsed.helpText.empty()) {
        out << parsed.helpText;
        return 0;
    }
    if (!parsed.request) {
        err << program << ": " << parsed.error << '\n';
        return kBadArgumentStatus;
    }
    const HostRequest& request = *parsed.request;
    if (request.now) foundation::pinNow(*request.now);
    try {
        serve(request, widget, out, err);
        return 0;
    } catch (const HostFailure& failure) {
        err << program << ": " << failure.message << '\n';
        return failure.status;
    } catch (const std::exception& error) {
        err << program << ": " << error.what() << '\n';
        return kHostFaultStatus;
    }
}

}  // namespace widgetkit
