// What the strip says for each state of the host: the entries with the one on show marked, the
// next reload and why (or the request running now), the budget, the last failure and why the
// widget shows the empty snapshot; times of day in the host's time zone.

#include <gtest/gtest.h>

#include <limits>

#include "host/window/TimelineSummary.hpp"

namespace {

using foundation::Date;
using host::HostState;
using host::RequestReason;
using host::summarizeHostState;

// Dates count seconds from the start of 2001 in UTC: 787,500,000 is 9,114 whole days and 50,400
// seconds, which is 14 hours into the day.
constexpr Date kStart{787'500'000};  // 2025-12-15T14:00:00Z

HostState withTimeline(std::size_t entryOnShow) {
    HostState state;
    host::ShownTimeline timeline;
    timeline.request = 4;
    timeline.askedAt = kStart;
    timeline.entries.resize(2);
    timeline.entries[0].date = kStart;
    timeline.entries[1].date = kStart.addingTimeInterval(120);
    state.timeline = timeline;
    state.entryOnShow = entryOnShow;
    state.budgetLimit = 72;
    state.budgetLeft = 68;
    state.nextReload =
        host::PlannedReload{kStart.addingTimeInterval(900), RequestReason::policy, false};
    return state;
}

TEST(TimelineSummaryTest, BeforeTheFirstAnswerItSaysSo) {
    // The timeline stays unset, which is how the state looks before an answer; the summary must
    // then give no entries instead of reading one.
    HostState state;
    state.runningRequest = 1;
    state.budgetLimit = 72;
    state.budgetLeft = 71;
    const host::TimelineSummary summary = summarizeHostState(state, "UTC");
    EXPECT_TRUE(summary.entries.empty());
    EXPECT_EQ(summary.timeline, "waiting for the first answer");
    EXPECT_EQ(summary.nextReload, "asking the extension now (request 1)");
    EXPECT_EQ(summary.budget, "71 of 72 reloads left in the last 24 hours");
    // An empty text means there is nothing to report, so a state without a failure or a snapshot
    // problem must leave both empty.
    EXPECT_EQ(summary.failure, "");
    EXPECT_EQ(summary.snapshotProblem, "");
}

TEST(TimelineSummaryTest, TheEntriesAreListedWithTheOneOnShowMarked) {
    // Both positions are tried, so a summary that marked the first entry whatever the state said
    // would fail on the second round.
    for (std::size_t onShow : {0u, 1u}) {
        const host::TimelineSummary summary = summarizeHostState(withTimeline(onShow), "UTC");
        // Stops the test on a wrong count, because the lines below index both entries.
        ASSERT_EQ(summary.entries.size(), 2u);
        EXPECT_EQ(summary.entries[0].time, "14:00:00");
        EXPECT_EQ(summary.entries[1].time, "14:02:00");
        EXPECT_EQ(summary.entries[0].onShow, onShow == 0) << "entry " << onShow << " on show";
        EXPECT_EQ(summary.entries[1].onShow, onShow == 1) << "entry " << onShow << " on show";
        EXPECT_EQ(summary.timeline, "request 4, asked at 14:00:00");
    }
}

TEST(TimelineSummaryTest, TheNextReloadSaysWhenAndWhy) {
    struct Case {
        const char* name;
        std::optional<host::PlannedReload> reload;
        std::optional<int> running;
        const char* said;
    };
    const Case cases[] = {
        {"policy",
         host::PlannedReload{kStart.addingTimeInterval(900), RequestReason::policy, false},
         {},
         "14:15:00: the timeline's reload date"},
        {"retry",
         host::PlannedReload{kStart.addingTimeInterval(300), RequestReason::retry, false},
         {},
         "14:05:00: a retry after the failure"},
        {"deferred by the budget",
         host::PlannedReload{kStart.addingTimeInterval(3600), RequestReason::fileChange, true},
         {},
         "15:00:00: the snapshot file changed, held back until then by the budget"},
        {"none planned",
         std::nullopt,
         {},
         "none planned; the next change of the snapshot file brings one"},
        {"a request running",
         host::PlannedReload{kStart.addingTimeInterval(900), RequestReason::policy, false}, 5,
         "asking the extension now (request 5)"},
    };
    for (const Case& c : cases) {
        HostState state = withTimeline(0);
        state.nextReload = c.reload;
        state.runningRequest = c.running;
        EXPECT_EQ(summarizeHostState(state, "UTC").nextReload, c.said) << c.name;
    }
}

TEST(TimelineSummaryTest, TheBudgetTheLastFailureAndTheSnapshotsProblem) {
    HostState state = withTimeline(0);
    state.lastFailure = host::FailureReport{
        3, kStart.addingTimeInterval(61), host::events::FailureReason::exitStatus,
        "exited with status 127: cannot load libQuellinWidgets.so"};
    state.snapshotProblem = foundation::ReadingProblem{
        foundation::ReadingProblem::Reason::notJSON, "not valid JSON at byte 12", 12, {}, {}, {}};
    const host::TimelineSummary summary = summarizeHostState(state, "UTC");
    EXPECT_EQ(summary.budget, "68 of 72 reloads left in the last 24 hours");
    EXPECT_EQ(summary.failure,
              "request 3 at 14:01:01: exited with status 127: cannot load libQuellinWidgets.so");
    EXPECT_EQ(summary.snapshotProblem,
              "the widget shows the empty snapshot: not valid JSON at byte 12");

    state.budgetLimit.reset();
    state.budgetLeft.reset();
    EXPECT_EQ(summarizeHostState(state, "UTC").budget, "unlimited");
}

TEST(TimelineSummaryTest, TimesOfDayAreTheHostsTimeZones) {
    const struct {
        const char* zone;
        const char* time;
    } cases[] = {
        {"UTC", "14:00:59"}, {"Europe/Berlin", "15:00:59"}, {"America/New_York", "09:00:59"}};
    // A clock shows the second it is in: 59.9 seconds past is still 59.
    const Date almostAMinute = kStart.addingTimeInterval(59.9);
    for (const auto& c : cases)
        EXPECT_EQ(host::timeOfDayText(almostAMinute, c.zone), c.time) << c.zone;
    // A date no calendar holds has no time of day; converting it would be undefined.
    for (const double seconds : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(host::timeOfDayText(Date{seconds}, "UTC"), "--:--:--") << seconds;
    }
}

TEST(TimelineSummaryTest, TheClockSaysWhenItIsATimeLapse) {
    // The second argument is the clock's speed. At 1 the time stands alone; any other speed here
    // adds the note, 0.5 included, and the number is written without trailing zeros.
    EXPECT_EQ(host::clockText(kStart, 1, "UTC"), "14:00:00");
    EXPECT_EQ(host::clockText(kStart, 60, "UTC"), "14:00:00 (time-lapse, 60\u00d7)");
    EXPECT_EQ(host::clockText(kStart, 0.5, "UTC"), "14:00:00 (time-lapse, 0.5\u00d7)");
}

}  // namespace
