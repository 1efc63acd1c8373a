#pragma once
// What the window's strip says about the host: the entries of the timeline on show and which
// one is on show, the next reload and why, the budget left, the last failure and why the
// widget shows the empty snapshot. Pure functions of the host's state; times of day are given
// in a named time zone (empty: the local one), to the second.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Date.hpp"
#include "host/HostState.hpp"

namespace host {

struct TimelineSummary {
    struct Entry {
        /// "14:02:00".
        std::string time;
        /// The entry the host's clock has reached.
        bool onShow = false;
        /// The entry the user stepped to, shown instead of the clock's.
        bool stepped = false;
    };
    /// Empty until the first answer.
    std::vector<Entry> entries;
    /// Which request the timeline came from, or that none came yet.
    std::string timeline;
    std::string nextReload;
    std::string budget;
    /// Empty when no request failed.
    std::string failure;
    /// Empty when the snapshot was read (or there is no file yet).
    std::string snapshotProblem;
};

/// `stepped`: the entry the window shows instead of the clock's, when the user stepped to one.
[[nodiscard]] TimelineSummary summarizeHostState(const HostState& state,
                                                 const std::string& timeZone,
                                                 std::optional<std::size_t> stepped = std::nullopt);

/// "14:02:00" of `date` in `timeZone` (an IANA name; empty or unknown: the local zone).
[[nodiscard]] std::string timeOfDayText(foundation::Date date, const std::string& timeZone);

/// The host clock for people: "14:02:00", and its pace when it is a time-lapse.
[[nodiscard]] std::string clockText(foundation::Date now, double speed,
                                    const std::string& timeZone);

}  // namespace host
