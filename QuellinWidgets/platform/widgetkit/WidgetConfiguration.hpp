#pragma once
// A widget declaration as the host reads it, with the provider and the entry type erased: the
// kind, the gallery name and description, the families, and the three provider requests.
// Each request answers with entries that know their date, their view and their document. The
// previews, when the widget declares them, are named entries that show each of its states.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/LocalizedStringKey.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "QuellinWidgets/platform/widgetkit/Timeline.hpp"
#include "QuellinWidgets/platform/widgetkit/TimelineProviderContext.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"
#include "foundation/Date.hpp"

namespace widgetkit {

/// One entry of any widget, ready for the host.
struct AnyTimelineEntry {
    foundation::Date date;
    /// Builds the entry's view tree; call it with the render's environment current.
    std::function<ui::View()> view;
    /// The entry as a JSON document, or nothing when the entry cannot be written as JSON.
    std::function<std::optional<std::string>()> document;
    /// A short note on the entry for preview galleries ("fresh", "stale"); empty when the
    /// entry gives none.
    std::function<std::string()> caption;
    /// True for the provider's placeholder, which the host always draws redacted.
    bool isPlaceholder = false;
};

/// One state a widget's previews show, named for people ("paused · fresh").
struct AnyPreviewEntry {
    std::string name;
    AnyTimelineEntry entry;
};

struct AnyTimeline {
    std::vector<AnyTimelineEntry> entries;
    TimelineReloadPolicy policy;
};

struct WidgetConfiguration {
    std::string kind;
    ui::LocalizedStringKey displayName{""};
    ui::LocalizedStringKey description{""};
    std::vector<WidgetFamily> supportedFamilies;
    std::function<AnyTimelineEntry(const TimelineProviderContext&)> placeholder;
    /// Nothing when the provider broke its contract and never called its completion.
    std::function<std::optional<AnyTimelineEntry>(const TimelineProviderContext&)> snapshot;
    std::function<std::optional<AnyTimeline>(const TimelineProviderContext&)> timeline;
    /// The states the widget's previews show, dated from the current clock; none when the
    /// widget declares no previews.
    std::function<std::vector<AnyPreviewEntry>()> previews = [] {
        return std::vector<AnyPreviewEntry>{};
    };
};

}  // namespace widgetkit
