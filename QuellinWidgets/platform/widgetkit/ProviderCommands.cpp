// The commands that answer from the declaration and the provider alone, and what every
// command shares to ask the provider. None of them lays anything out, so they never load the
// drawing library.

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"
#include "contract/GivenSnapshotDocument.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/DiagnosticRecorder.hpp"
#include "foundation/ReadingProblem.hpp"

namespace widgetkit::detail {

// With no family or with several, the context keeps its default family: a request for two families
// does not pick the first.
TimelineProviderContext contextFor(const ServedRequest& request) {
    TimelineProviderContext context;
    if (request.families.size() == 1) context.family = request.families.front();
    return context;
}

// The request's own list is returned as it stands, in its order and without a check against the
// families the widget supports.
std::vector<WidgetFamily> familiesFor(const ServedRequest& request,
                                      const WidgetConfiguration& widget) {
    return request.families.empty() ? widget.supportedFamilies : request.families;
}

// Locale and time zone are copied unchanged, so any default has to be filled in before this is
// called.
ui::EnvironmentValues environmentFor(const ServedRequest& request, WidgetFamily family,
                                     ui::ColorScheme scheme) {
    ui::EnvironmentValues values;
    values.widgetFamily = family;
    values.colorScheme = scheme;
    values.locale = request.locale;
    values.timeZone = request.timeZone;
    values.dynamicTypeSize = request.textSize;
    values.layoutDirection = request.layoutDirection;
    return values;
}

namespace {

/// Asks the provider with `call`. A document the request gave with --snapshot must be read: a
/// developer who names one wants to see it drawn, so a refusal fails the request with the
/// reason the host would give for the shared file, where the widget would show the empty
/// snapshot.
template <class Call>
auto askProvider(Call call) {
    // Without a given document the provider's answer goes back unexamined, and no reading problem
    // fails the request here.
    if (contract::GivenSnapshotDocument::current() == nullptr) return call();
    // The recorder has to exist before the call, so that it is in place while the provider reads
    // the document.
    const foundation::DiagnosticRecorder recorder;
    auto answer = call();
    // A recorded problem outranks the answer: even when the provider returned something, the
    // request fails.
    if (const std::optional<foundation::ReadingProblem> problem = recorder.problem()) {
        throw RequestFailure{
            contract::ExitStatus::badArgument,
            "--snapshot: " + problem->message + " (" +
                std::string(foundation::readingProblemReasonNames.nameOf(problem->reason)) + ")"};
    }
    return answer;
}

}  // namespace

// An empty optional means the provider gave no answer. A timeline without entries is an answer and
// passes; entryToDraw is where it fails.
AnyTimeline requireTimeline(const WidgetConfiguration& widget,
                            const TimelineProviderContext& context) {
    std::optional<AnyTimeline> timeline = askProvider([&] { return widget.timeline(context); });
    if (!timeline)
        throw RequestFailure{contract::ExitStatus::requestFault,
                             "the provider never answered the timeline request"};
    return *timeline;
}

// The caller sets isPreview in the context beforehand, as entryToDraw and snapshot do.
AnyTimelineEntry requireSnapshot(const WidgetConfiguration& widget,
                                 const TimelineProviderContext& context) {
    std::optional<AnyTimelineEntry> entry = askProvider([&] { return widget.snapshot(context); });
    if (!entry)
        throw RequestFailure{contract::ExitStatus::requestFault,
                             "the provider never answered the snapshot request"};
    return *entry;
}

// Placeholder and preview entries come directly from the provider and return early. The other two
// sources need a whole timeline and share the code after the switch.
AnyTimelineEntry entryToDraw(const ServedRequest& request, const WidgetConfiguration& widget) {
    TimelineProviderContext context = contextFor(request);
    using Source = ServedRequest::EntrySource;
    switch (request.entrySource) {
        case Source::placeholder:
            return widget.placeholder(context);
        case Source::preview:
            context.isPreview = true;
            return requireSnapshot(widget, context);
        // The current entry is also picked by timelineIndex, so that index must be 0 for it to
        // mean the first entry.
        case Source::current:
        case Source::timelineIndex:
            break;
    }
    AnyTimeline timeline = requireTimeline(widget, context);
    // With 3 entries, index 2 is the last one accepted and 3 is refused. An empty timeline is
    // refused even at index 0.
    if (request.timelineIndex >= timeline.entries.size()) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             "--entry: the timeline has " +
                                 foundation::counted(timeline.entries.size(), "entry", "entries") +
                                 "; there is no entry " + std::to_string(request.timelineIndex)};
    }
    return timeline.entries[request.timelineIndex];
}

RequestAnswer describe(const ServedRequest& request, const WidgetConfiguration& widget) {
    // The resolver needs a complete environment, although the answer covers the widget as a whole;
    // systemSmall merely fills the family in. The name and description are resolved with the
    // request's locale.
    const ui::TextResolver texts(
        environmentFor(request, WidgetFamily::systemSmall, request.scheme()));
    Json families = Json::array();
    // Lists what the widget supports, whatever families the request names.
    for (WidgetFamily family : widget.supportedFamilies)
        families.push_back(contract::widgetFamilyNames.nameOf(family));
    const Json description{{"kind", widget.kind},
                           {"displayName", texts.resolve(widget.displayName)},
                           {"description", texts.resolve(widget.description)},
                           {"supportedFamilies", families}};
    return {description.dump() + "\n"};
}

// The placeholder is asked for directly, not through askProvider, so a problem with a --snapshot
// document does not fail this command.
RequestAnswer placeholder(const ServedRequest& request, const WidgetConfiguration& widget) {
    return {entryDocument(widget.placeholder(contextFor(request))).dump() + "\n"};
}

RequestAnswer snapshot(const ServedRequest& request, const WidgetConfiguration& widget) {
    TimelineProviderContext context = contextFor(request);
    // The flag must be set before requireSnapshot hands the context to the provider.
    context.isPreview = request.preview;
    return {entryDocument(requireSnapshot(widget, context)).dump() + "\n"};
}

}  // namespace widgetkit::detail
