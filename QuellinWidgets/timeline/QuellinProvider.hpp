#pragma once
// Answers the host's requests for the widget: a sample entry as placeholder and for previews,
// otherwise the snapshot in the shared file (or the empty snapshot), with a second entry at
// the moment it turns stale and a reload proposed 15 minutes on. Stateless; every completion
// is called exactly once, on the calling thread, before the call returns.

#include <functional>

#include "QuellinWidgets/platform/widgetkit/Timeline.hpp"
#include "QuellinWidgets/platform/widgetkit/TimelineProviderContext.hpp"
#include "QuellinWidgets/timeline/QuellinEntry.hpp"

struct QuellinProvider {
    using Entry = QuellinEntry;

    /// The sample entry, dated now; never reads the store.
    [[nodiscard]] QuellinEntry placeholder(const widgetkit::TimelineProviderContext& context) const;
    /// The sample entry for previews, else the current entry.
    void getSnapshot(const widgetkit::TimelineProviderContext& context,
                     const std::function<void(QuellinEntry)>& completion) const;
    /// The current entry, its stale moment when still ahead, and a reload after 900 seconds.
    void getTimeline(
        const widgetkit::TimelineProviderContext& context,
        const std::function<void(widgetkit::Timeline<QuellinEntry>)>& completion) const;

  private:
    [[nodiscard]] static QuellinEntry entry();
};
