#pragma once
// The widget's previews: one entry for each state its layouts tell apart: each route state,
// fresh and stale, the texts that stretch a layout, and an app that has not reported. Each
// entry is dated now, so a pinned clock pins the previews too.

#include <vector>

#include "QuellinWidgets/platform/widgetkit/StaticConfiguration.hpp"
#include "QuellinWidgets/timeline/QuellinEntry.hpp"

struct QuellinPreviews {
    QuellinPreviews() = delete;

    /// The states, named for people ("paused · stale"), in the order a sheet shows them; the
    /// first shows every part of every layout.
    [[nodiscard]] static std::vector<widgetkit::PreviewEntry<QuellinEntry>> states();
};
