#include "QuellinWidgets/platform/widgetkit/WidgetHost.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "QuellinWidgets/platform/foundation/Data.hpp"
#include "QuellinWidgets/platform/foundation/ISO8601.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/HostRequest.hpp"

namespace widgetkit {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kProviderFaultStatus = 70;  // EX_SOFTWARE: the provider broke its contract

struct HostFailure {
    int status;
    std::string message;
};

ui::EnvironmentValues environmentFor(const HostRequest& request, WidgetFamily family) {
    ui::EnvironmentValues values;
    values.widgetFamily = family;
    values.colorScheme = request.scheme;
    values.locale = request.locale.empty() ? deviceLocale() : request.locale;
    values.timeZone = request.timeZone.empty() ? deviceTimeZone() : request.timeZone;
    return values;
}

Json entryDocument(const AnyTimelineEntry& entry) {
    if (std::optional<std::string> document = entry.document()) {
        return Json::parse(*document);
    }
    // An entry that cannot be written as JSON still has a date the host can show.
    return Json{{"date", entry.date.timeIntervalSinceReferenceDate}, {"document", nullptr}};
}

AnyTimelineEntry requireSnapshot(const WidgetConfiguration& widget, const TimelineProviderContext& context) {
    std::optional<AnyTimelineEntry> entry = widget.snapshot(context);
    if (!entry) throw HostFailure{kProviderFaultStatus, "the provider never answered the snapshot request"};
    return *entry;
}

AnyTimeline requireTimeline(const WidgetConfiguration& widget, const TimelineProviderContext& context) {
    std::optional<AnyTimeline> timeline = widget.timeline(context);
    if (!timeline) throw HostFailure{kProviderFaultStatus, "the provider never answered the timeline request"};
    return *timeline;
}

Json reloadDocument(const TimelineReloadPolicy& policy) {
    switch (policy.kind()) {
        case TimelineReloadPolicy::Kind::after: return policy.date().timeIntervalSinceReferenceDate;
        case TimelineReloadPolicy::Kind::atEnd: return "atEnd";
        case TimelineReloadPolicy::Kind::never: return "never";
    }
    return nullptr;
}

std::vector<WidgetFamily> familiesFor(const HostRequest& request, const WidgetConfiguration& widget) {
    if (request.family) return {*request.family};
    return widget.supportedFamilies;
}

AnyTimelineEntry entryToRender(const HostRequest& request, const WidgetConfiguration& widget,
                               const TimelineProviderContext& context) {
    using Source = HostRequest::EntrySource;
    switch (request.entrySource) {
        case Source::placeholder: return widget.placeholder(context);
        case Source::preview: {
            TimelineProviderContext previewContext = context;
            previewContext.isPreview = true;
            return requireSnapshot(widget, previewContext);
        }
        case Source::current:
        case Source::timelineIndex: {
            AnyTimeline timeline = requireTimeline(widget, context);
            if (request.timelineIndex >= timeline.entries.size()) {
                throw HostFailure{kBadArgumentStatus,
                                  "--entry: the timeline has " + std::to_string(timeline.entries.size()) +
                                      " entries; there is no entry " + std::to_string(request.timelineIndex)};
            }
            return timeline.entries[request.timelineIndex];
        }
    }
    return widget.placeholder(context);
}

std::string render(const HostRequest& request, const WidgetConfiguration& widget) {
    const std::vector<WidgetFamily> families = familiesFor(request, widget);
    TimelineProviderContext context;
    context.family = families.front();
    const AnyTimelineEntry entry = entryToRender(request, widget, context);

    Json documents = Json::array();
    std::ostringstream outline;
    for (WidgetFamily family : families) {
        const ui::EnvironmentValues environment = environmentFor(request, family);
        const ui::EnvironmentScope scope(environment);
        const ui::View view = entry.view();
        const ui::TextResolver texts(environment);
        if (request.format == HostRequest::Format::tree) {
            documents.push_back(Json{
                {"family", familyName(family)},
                {"colorScheme", request.scheme == ui::ColorScheme::dark ? "dark" : "light"},
                {"date", entry.date.timeIntervalSinceReferenceDate},
                {"tree", Json::parse(ui::viewTreeJSON(view, texts))},
            });
        } else {
            outline << familyName(family) << " · " << (request.scheme == ui::ColorScheme::dark ? "dark" : "light")
                    << " · " << foundation::iso8601String(entry.date) << '\n'
                    << ui::viewTreeOutline(view, texts) << '\n';
        }
    }
    if (request.format == HostRequest::Format::outline) return outline.str();
    return (request.family ? documents.front() : documents).dump();
}

std::string serve(const HostRequest& request, const WidgetConfiguration& widget) {
    TimelineProviderContext context;
    if (request.family) context.family = *request.family;
    switch (request.command) {
        case HostRequest::Command::describe: {
            const ui::TextResolver texts(environmentFor(request, context.family));
            Json families = Json::array();
            for (WidgetFamily family : widget.supportedFamilies) families.push_back(familyName(family));
            return Json{{"kind", widget.kind},
                        {"displayName", texts.resolve(widget.displayName)},
                        {"description", texts.resolve(widget.description)},
                        {"supportedFamilies", families}}
                .dump();
        }
        case HostRequest::Command::timeline: {
            const AnyTimeline timeline = requireTimeline(widget, context);
            Json entries = Json::array();
            for (const AnyTimelineEntry& entry : timeline.entries) entries.push_back(entryDocument(entry));
            return Json{{"entries", entries}, {"reloadAfter", reloadDocument(timeline.policy)}}.dump();
        }
        case HostRequest::Command::placeholder:
            return entryDocument(widget.placeholder(context)).dump();
        case HostRequest::Command::snapshot:
            context.isPreview = request.preview;
            return entryDocument(requireSnapshot(widget, context)).dump();
        case HostRequest::Command::render:
            return render(request, widget);
    }
    return {};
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
        std::string output = serve(request, widget);
        if (!output.empty() && output.back() != '\n') output += '\n';
        if (request.outputPath) {
            const foundation::URL target =
                foundation::URL::fileURL(std::filesystem::absolute(*request.outputPath).string());
            if (!foundation::Data(output).write(target, foundation::Data::WritingOptions::atomic)) {
                err << program << ": --out: cannot write '" << *request.outputPath << "'\n";
                return kBadArgumentStatus;
            }
            return 0;
        }
        out << output;
        return 0;
    } catch (const HostFailure& failure) {
        err << program << ": " << failure.message << '\n';
        return failure.status;
    } catch (const std::exception& error) {
        err << program << ": " << error.what() << '\n';
        return kProviderFaultStatus;
    }
}

}  // namespace widgetkit
