// The host's clock (real time and time-lapse) and the daily reload budget: pure values.

#include <gtest/gtest.h>

#include "host/Clock.hpp"
#include "host/ReloadBudget.hpp"

namespace {

using foundation::Date;
using host::Clock;
using host::ReloadBudget;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The clock and the reload budget are given every moment as an argument, so the tests move through
// hours and days without waiting. This constant is the machine's time, and the date after it is
// where a time-lapse starts; a clock turns the first kind into the second, and a date back into a
// real delay. The budget works with dates alone.
const Clock::RealTime kReal = Clock::RealTime{} + seconds(1'765'800'000);  // 2025-12-15T12:00:00Z
constexpr Date kStart{787'500'000};

TEST(ClockTest, RealTimeIsTheSystemTime) {
    const Clock clock = Clock::realTime();
    EXPECT_TRUE(clock.isRealTime());
    EXPECT_DOUBLE_EQ(clock.timeAt(kReal).timeIntervalSince1970(), 1'765'800'000.0);
    EXPECT_EQ(clock.realDelayUntil(clock.timeAt(kReal).addingTimeInterval(2.5), kReal),
              milliseconds(2500));
}

TEST(ClockTest, ATimeLapseRunsSpeedClockSecondsPerRealSecond) {
    const Clock clock = Clock::timeLapse(kStart, 60, kReal);
    EXPECT_FALSE(clock.isRealTime());
    EXPECT_EQ(clock.timeAt(kReal), kStart);
    EXPECT_EQ(clock.timeAt(kReal + seconds(2)), kStart.addingTimeInterval(120));
    // The stale switch 120 clock seconds ahead is two real seconds ahead.
    EXPECT_EQ(clock.realDelayUntil(kStart.addingTimeInterval(120), kReal), seconds(2));
    EXPECT_EQ(clock.realDelayUntil(kStart.addingTimeInterval(-5), kReal), milliseconds(0))
        << "already past";
    // Rounded up, so a timer for the delay never fires before the clock is there.
    const auto delay = clock.realDelayUntil(kStart.addingTimeInterval(1), kReal);
    // At speed 60 one clock second takes 16.67 ms. In whole milliseconds, 16 would reach only 0.96
    // clock seconds, while 17 reaches 1.02.
    EXPECT_GE(clock.timeAt(kReal + delay), kStart.addingTimeInterval(1));
}

TEST(ClockTest, StartingAgainShowsTheStartThen) {
    const Clock clock = Clock::timeLapse(kStart, 600, kReal).startedAt(kReal + seconds(5));
    // Without the new start, five real seconds at speed 600 would show 3000 seconds past the
    // start.
    EXPECT_EQ(clock.timeAt(kReal + seconds(5)), kStart);
    EXPECT_TRUE(Clock::realTime().startedAt(kReal).isRealTime());
}

TEST(ReloadBudgetTest, CountsRequestsInASlidingDay) {
    ReloadBudget budget(3);
    EXPECT_EQ(budget.left(kStart), 3);
    budget.spend(kStart);
    budget.spend(kStart.addingTimeInterval(3600));
    budget.spend(kStart.addingTimeInterval(7200));
    EXPECT_EQ(budget.left(kStart.addingTimeInterval(7200)), 0);
    // Full until the first request is a day old.
    const Date firstLeaves = kStart.addingTimeInterval(ReloadBudget::kWindow);
    EXPECT_EQ(budget.availableAt(kStart.addingTimeInterval(8000)), firstLeaves);
    EXPECT_EQ(budget.left(firstLeaves.addingTimeInterval(-0.001)), 0);
    // A request exactly one window old no longer counts, though a millisecond earlier it did. The
    // other two are still inside the window, so one of three is free.
    EXPECT_EQ(budget.left(firstLeaves), 1);
    EXPECT_EQ(budget.availableAt(firstLeaves), firstLeaves);
}

TEST(ReloadBudgetTest, NoLimitAllowsEverything) {
    ReloadBudget budget(std::nullopt);
    for (int i = 0; i < 1000; ++i) budget.spend(kStart);
    // No limit is reported as an empty optional, which is different from 0 left.
    EXPECT_FALSE(budget.left(kStart));
    EXPECT_EQ(budget.availableAt(kStart), kStart);
}

TEST(ReloadBudgetTest, ALimitBelowOneAllowsNothing) {
    ReloadBudget budget(0);
    EXPECT_EQ(budget.left(kStart), 0);
    // No request will ever age out to make room, so the date has to be out of reach: 1e12 seconds
    // is more than 31,000 years.
    EXPECT_GT(budget.availableAt(kStart), kStart.addingTimeInterval(1e12));
}

}  // namespace
