/*
 * Turns the host's state into the texts of a TimelineSummary. summarizeHostState reads one
 * HostState and fills each text from the optional fields behind it, with a fixed phrase or an
 * empty string where they are unset. The times in the summary go through timeOfDayText, as does
 * clockText's, so they share one rule for choosing the zone and one placeholder for a time that
 * cannot be shown. Nothing is kept between calls.
 */
#include "host/window/TimelineSummary.hpp"

#include <glib.h>

#include <cmath>

#include "contract/AnswerLimits.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/NumberText.hpp"
#include "host/GLibHandles.hpp"

namespace host {

namespace {

std::string reloadWhy(RequestReason reason) {
    switch (reason) {
        case RequestReason::start:
            return "the first request";
        case RequestReason::policy:
            return "the timeline's reload date";
        case RequestReason::fileChange:
            return "the snapshot file changed";
        case RequestReason::retry:
            return "a retry after the failure";
        case RequestReason::settings:
            return "other pictures asked for";
        case RequestReason::appReload:
            return "the app asked for a reload";
        case RequestReason::extensionChanged:
            return "the extension was rebuilt";
    }
    // Reached only by a value that no case names; the planned reload then reads as its time and a
    // colon with nothing after it.
    return "";
}

}  // namespace

std::string timeOfDayText(foundation::Date date, const std::string& timeZone) {
    // Null stands both for no zone named and for a name GLib does not know, so the one test that
    // follows sends both to the local zone.
    GTimeZonePtr zone(timeZone.empty() ? nullptr : g_time_zone_new_identifier(timeZone.c_str()));
    if (!zone) zone.reset(g_time_zone_new_local());
    // A date outside the years an answer may name has no calendar day to convert into.
    if (!contract::isAnswerDate(date.timeIntervalSinceReferenceDate)) return "--:--:--";
    // Whole seconds, rounded down as a clock shows them.
    const auto unixSeconds = static_cast<gint64>(std::floor(date.timeIntervalSince1970()));
    // The range check has to come before the cast to gint64, which is undefined for a double that
    // does not fit. Rounding down matters before 1970: -0.5 becomes -1, which is 23:59:59 in UTC,
    // where a bare cast would give 0, midnight.
    const GDateTimePtr utc(g_date_time_new_from_unix_utc(unixSeconds));
    const GDateTimePtr local(utc ? g_date_time_to_timezone(utc.get(), zone.get()) : nullptr);
    if (!local) return "--:--:--";
    const GMallocPtr<> formatted(g_date_time_format(local.get(), "%H:%M:%S"));
    return formatted ? std::string(formatted.get()) : "--:--:--";
}

std::string clockText(foundation::Date now, double speed, const std::string& timeZone) {
    std::string text = timeOfDayText(now, timeZone);
    // Only a pace of exactly 1 goes without the note, so a slowed clock such as 0.5 is also
    // labelled a time-lapse.
    if (speed != 1) {
        text += " (time-lapse, " + foundation::shortestNumberText(speed) + "\u00d7)";
    }
    return text;
}

TimelineSummary summarizeHostState(const HostState& state, const std::string& timeZone,
                                   std::optional<std::size_t> stepped) {
    TimelineSummary summary;
    const auto at = [&timeZone](foundation::Date date) { return timeOfDayText(date, timeZone); };
    if (state.timeline) {
        const ShownTimeline& timeline = *state.timeline;
        for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
            // An empty optional equals no index, so without a step no entry is marked as stepped
            // to. The two marks are set independently and may fall on the same entry.
            summary.entries.push_back(
                {at(timeline.entries[i].date), state.entryOnShow == i, stepped == i});
        }
        summary.timeline =
            "request " + std::to_string(timeline.request) + ", asked at " + at(timeline.askedAt);
    } else {
        summary.timeline = "waiting for the first answer";
    }

    // A running request hides a planned reload: when both are set, only the request is reported.
    if (state.runningRequest) {
        summary.nextReload =
            "asking the extension now (request " + std::to_string(*state.runningRequest) + ")";
    } else if (state.nextReload) {
        const PlannedReload& reload = *state.nextReload;
        summary.nextReload = at(reload.at) + ": " + reloadWhy(reload.reason);
        if (reload.deferred) summary.nextReload += ", held back until then by the budget";
    } else {
        summary.nextReload = "none planned; the next change of the snapshot file brings one";
    }

    // Both numbers are needed for the sentence; if either is unset the budget reads as unlimited.
    if (state.budgetLeft && state.budgetLimit) {
        summary.budget = std::to_string(*state.budgetLeft) + " of " +
                         foundation::counted(*state.budgetLimit, "reload", "reloads") +
                         " left in the last 24 hours";
    } else {
        summary.budget = "unlimited";
    }

    if (state.lastFailure) {
        const FailureReport& failure = *state.lastFailure;
        summary.failure = "request " + std::to_string(failure.request) + " at " + at(failure.at) +
                          ": " + failure.detail;
    }
    if (state.snapshotProblem)
        summary.snapshotProblem =
            "the widget shows the empty snapshot: " + state.snapshotProblem->message;
    return summary;
}

}  // namespace host
