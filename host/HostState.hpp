#pragma once
// What the live host shows and plans, for a surface to draw: the timeline on show with its
// pictures and the entry on show, the next reload and why, the budget left, the last failure
// and why the snapshot was refused. A plain value the controller keeps up to date.

#include <optional>
#include <string>
#include <vector>

#include "contract/AnswerReader.hpp"
#include "contract/PictureSettings.hpp"
#include "contract/ReloadPolicy.hpp"
#include "foundation/Date.hpp"
#include "host/Scheduler.hpp"
#include "host/events/RequestEvents.hpp"

namespace host {

/// The last good answer, whose pictures are on show.
struct ShownTimeline {
    int request = 0;
    /// The widget's kind, as the answer named it.
    std::string kind;
    /// The clock time the request passed as --now.
    foundation::Date askedAt;
    /// The pictures it asked for.
    contract::PictureSettings settings;
    std::vector<contract::AnsweredEntry> entries;
    contract::ReloadPolicy reloadPolicy;
};

struct FailureReport {
    int request = 0;
    foundation::Date at;
    events::FailureReason reason = events::FailureReason::badAnswer;
    /// One line for people.
    std::string detail;
};

struct HostState {
    /// The pictures asked for from the next request on.
    contract::PictureSettings settings;
    std::optional<ShownTimeline> timeline;
    std::optional<std::size_t> entryOnShow;
    std::optional<PlannedReload> nextReload;
    /// Nothing: no budget.
    std::optional<int> budgetLeft;
    std::optional<int> budgetLimit;
    std::optional<FailureReport> lastFailure;
    /// Why the last answer shows the empty snapshot although a file exists (or no app group).
    std::optional<foundation::ReadingProblem> snapshotProblem;
    /// The number of the request running now.
    std::optional<int> runningRequest;

    [[nodiscard]] const contract::AnsweredEntry* shownEntry() const {
        if (!timeline || !entryOnShow || *entryOnShow >= timeline->entries.size()) return nullptr;
        return &timeline->entries[*entryOnShow];
    }
    /// The picture on show of `family` in `scheme`; nothing when none was asked for yet.
    [[nodiscard]] const contract::AnsweredPicture* pictureOnShow(
        contract::WidgetFamily family, contract::ColorScheme scheme) const {
        const contract::AnsweredEntry* entry = shownEntry();
        return entry != nullptr ? entry->picture(family, scheme) : nullptr;
    }
    /// The picture of `family` in `scheme` of the timeline's `entry`, on show or not.
    [[nodiscard]] const contract::AnsweredPicture* pictureOf(std::size_t entry,
                                                             contract::WidgetFamily family,
                                                             contract::ColorScheme scheme) const {
        if (!timeline || entry >= timeline->entries.size()) return nullptr;
        return timeline->entries[entry].picture(family, scheme);
    }
};

}  // namespace host
