// `timeline`: the provider's entries and reload policy as one JSON document.

#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/HostCommands.hpp"

namespace widgetkit::detail {

HostAnswer timeline(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& /*err*/) {
    const AnyTimeline timeline = requireTimeline(widget, contextFor(request));
    Json entries = Json::array();
    for (const AnyTimelineEntry& entry : timeline.entries) entries.push_back(entryDocument(entry));
    return {Json{{"entries", entries}, {"reloadAfter", reloadPolicyDocument(timeline.policy)}}.dump() + "\n"};
}

}  // namespace widgetkit::detail
