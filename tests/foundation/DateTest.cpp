// Date: the reference-date arithmetic, the system clock and the pinned clock.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "foundation/Date.hpp"
#include "foundation/PinnedClock.hpp"

namespace {

using foundation::Date;

// The value lies 172800 seconds, two whole days, below the -63113904000 that ISO8601Test expects
// for 0001-01-01T00:00:00Z. The second check compares addresses, so returning a fresh copy from
// each call would break it.
TEST(DateTest, DistantPastIsTheFixedFarPastValue) {
    EXPECT_EQ(Date::distantPast().timeIntervalSinceReferenceDate, -63114076800.0);
    EXPECT_EQ(&Date::distantPast(), &Date::distantPast()) << "one shared value";
}

TEST(DateTest, UnixTimeAndReferenceDateDifferBy978307200Seconds) {
    // 978307200 is 2001-01-01T00:00:00Z in Unix time, so converting is a plain subtraction:
    // 1765807200 - 978307200 = 787500000.
    EXPECT_EQ(Date::fromUnixTime(978307200.0).timeIntervalSinceReferenceDate, 0.0);
    // 2025-12-15T14:00:00Z, the moment of the example running-route snapshot.
    EXPECT_EQ(Date::fromUnixTime(1765807200.0).timeIntervalSinceReferenceDate, 787500000.0);
    EXPECT_EQ(Date{787500000.0}.timeIntervalSince1970(), 1765807200.0);
}

TEST(DateTest, ArithmeticAndOrderingFollowTheSecondsCount) {
    const Date start{100.5};
    EXPECT_EQ(start.addingTimeInterval(-0.5), Date{100.0});
    EXPECT_EQ(start.addingTimeInterval(60).timeIntervalSince(start), 60.0);
    EXPECT_LT(Date::distantPast(), start);
    EXPECT_GT(start, Date{-1});
    EXPECT_NE(Date::distantPast(), Date::distantPast().addingTimeInterval(1));
}

TEST(DateTest, NowFollowsTheSystemClock) {
    const double before =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const Date now = Date::now();
    const double after =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The millisecond on each side absorbs rounding when the reading is converted to the reference
    // date and back.
    EXPECT_GE(now.timeIntervalSince1970(), before - 0.001);
    EXPECT_LE(now.timeIntervalSince1970(), after + 0.001);
}

// pinNow holds for the rest of the process, so it is tried in a child process.
TEST(DateTest, PinNowFixesTheClockForTheRestOfTheProcess) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The quarter second has an exact binary form, so comparing with == below is sound.
        foundation::pinNow(Date{787500000.25});
        const bool pinned = Date::now() == Date{787500000.25};
        // Two milliseconds are enough for a running clock to move on and fail the second
        // comparison.
        usleep(2000);
        const bool stillPinned = Date::now() == Date{787500000.25};
        // _exit skips exit handlers and the flushing of stdio buffers inherited from the parent.
        // The exit status is the only way the result gets back.
        _exit(pinned && stillPinned ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has to
    // stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "Date::now() did not return the pinned moment";
}

}  // namespace
