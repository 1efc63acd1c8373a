// Stepping through the timeline's entries in the window: previous and next whatever the
// entries' dates, the ends, back to the clock, and a new timeline that ends the stepping.

#include <gtest/gtest.h>

#include "host/window/EntryStepping.hpp"
#include "host/window/TimelineSummary.hpp"

namespace {

using foundation::Date;
using host::EntryStepping;
using host::HostState;
using Direction = EntryStepping::Direction;

constexpr Date kStart{787'500'000};  // 2025-12-15T14:00:00Z

/// A timeline of request `request` with entries `seconds` after the start, in the extension's
/// order, the clock at `onShow`.
HostState timeline(int request, std::vector<double> seconds, std::size_t onShow) {
    HostState state;
    host::ShownTimeline shown;
    shown.request = request;
    for (double second : seconds) {
        shown.entries.emplace_back();
        shown.entries.back().date = kStart.addingTimeInterval(second);
    }
    state.timeline = shown;
    state.entryOnShow = onShow;
    return state;
}

TEST(EntrySteppingTest, StepsThroughEveryEntryWhateverItsDateAndBackToTheClock) {
    // Three entries, the last dated before the one on show: stepping follows the timeline's
    // order, not the clock.
    const HostState state = timeline(3, {0, 120, -600}, 1);
    EntryStepping stepping;
    EXPECT_EQ(stepping.shownEntry(state), 1u);
    EXPECT_FALSE(stepping.isStepping(state));
    struct Step {
        const char* name;
        std::optional<Direction> direction;  // nothing: back to the clock
        std::size_t shown;
        bool stepping, canGoBack, canGoForward;
    };
    const Step steps[] = {
        {"next, to the entry dated in the past", Direction::next, 2, true, true, false},
        {"next at the end stays", Direction::next, 2, true, true, false},
        {"previous", Direction::previous, 1, true, true, true},
        {"previous, to the first", Direction::previous, 0, true, false, true},
        {"previous at the start stays", Direction::previous, 0, true, false, true},
        {"back to the clock", std::nullopt, 1, false, true, true},
    };
    for (const Step& s : steps) {
        if (s.direction) {
            stepping.step(state, *s.direction);
        } else {
            stepping.backToClock();
        }
        EXPECT_EQ(stepping.shownEntry(state), s.shown) << s.name;
        EXPECT_EQ(stepping.isStepping(state), s.stepping) << s.name;
        EXPECT_EQ(stepping.canStep(state, Direction::previous), s.canGoBack) << s.name;
        EXPECT_EQ(stepping.canStep(state, Direction::next), s.canGoForward) << s.name;
    }
}

TEST(EntrySteppingTest, AnEntrySteppedToStaysWhileTheClockMovesAndANewTimelineEndsIt) {
    EntryStepping stepping;
    HostState state = timeline(3, {0, 120}, 0);
    stepping.step(state, Direction::next);
    stepping.step(state, Direction::previous);
    state.entryOnShow = 1;  // the clock reaches the second entry
    EXPECT_EQ(stepping.shownEntry(state), 0u) << "the entry stepped to stays on show";
    const HostState answered = timeline(4, {0, 120}, 0);
    EXPECT_FALSE(stepping.isStepping(answered)) << "a new answer shows the clock's entry";
    EXPECT_EQ(stepping.shownEntry(answered), 0u);
    EXPECT_FALSE(stepping.canStep(HostState{}, Direction::next)) << "no timeline yet";
}

TEST(EntrySteppingTest, TheStripMarksTheEntrySteppedToBesideTheClocks) {
    const HostState state = timeline(3, {0, 120}, 0);
    const host::TimelineSummary summary = host::summarizeHostState(state, "UTC", 1);
    ASSERT_EQ(summary.entries.size(), 2u);
    EXPECT_TRUE(summary.entries[0].onShow);
    EXPECT_FALSE(summary.entries[0].stepped);
    EXPECT_FALSE(summary.entries[1].onShow);
    EXPECT_TRUE(summary.entries[1].stepped);
}

}  // namespace
