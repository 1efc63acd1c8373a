#pragma once
// The widget's previews: one entry for each state its layouts tell apart, from an app that has
// not reported to each route state, fresh and stale, and the texts that stretch a layout. Each
// entry is dated now, so a pinned clock pins the previews too.

#include <vector>

#include "QuellinWidgets/platform/widgetkit/StaticConfiguration.hpp"
#include "QuellinWidgets/timeline/QuellinEntry.hpp"

struct QuellinPreviews {
    QuellinPreviews() = delete;

    /// The states, named for people ("paused · stale"), in the order a sheet shows them.
    [[nodiscard]] static std::vector<widgetkit::PreviewEntry<QuellinEntry>> states();
};
