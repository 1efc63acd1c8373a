#pragma once
// One point of the widget's timeline: the moment from which the host shows it and the snapshot
// it shows. An immutable value; relevance is the host's default.

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"
#include "foundation/Date.hpp"
#include "foundation/JSONEncoder.hpp"

struct QuellinEntry {
    foundation::Date date;
    QuellinWidgetSnapshot snapshot;

    /// The entry as the host shows it to people and tools: {"date", "snapshot"}.
    void encode(foundation::KeyedEncodingContainer& container) const {
        container.encode("date", date.timeIntervalSinceReferenceDate);
        container.encode("snapshot", snapshot);
    }

    /// How the entry shows its snapshot, for preview galleries.
    [[nodiscard]] std::string previewCaption() const {
        if (!snapshot.hasUpdate()) return "stale (no update yet)";
        return snapshot.isStale(date) ? "stale" : "fresh";
    }
};
