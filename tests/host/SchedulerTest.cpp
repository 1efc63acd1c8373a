// The scheduler as a unit, driven by a fake clock (plain dates) and a scripted extension (the
// test answers or fails each request itself): entry switches at their dates, reloads at the
// policy's date, coalesced file changes, the budget's deferral and its end, failures that keep
// the entry on show and are retried, requests that never overlap, and what the app is told when
// it asks for a reload.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/Scheduler.hpp"

namespace {

using contract::ReloadPolicy;
using foundation::Date;
using host::AppReloadOutcome;
using host::AppReloadStep;
using host::ReloadBudget;
using host::RequestReason;
using host::Scheduler;
using host::SchedulerStep;
using host::TimelineSchedule;

// The zero of the fake clock. The tests name other moments as seconds after it, so at(90) is a
// minute and a half after the start request that most of them make at t0.
constexpr Date t0{787'500'000};

Date at(double seconds) {
    return t0.addingTimeInterval(seconds);
}

// Keeps the entries in the order given and sorts nothing, so a case can hand the scheduler dates
// that are out of order or equal. The index a test expects in `show` is a position in this list.
TimelineSchedule timeline(std::vector<double> entryOffsets, ReloadPolicy policy) {
    TimelineSchedule schedule;
    for (double offset : entryOffsets) schedule.entryDates.push_back(at(offset));
    schedule.policy = policy;
    return schedule;
}

// The offset counts from t0, not from the moment of the answer: after(900) in an answer that
// arrives at 0.4 still means 900 on the test's clock.
ReloadPolicy after(double offset) {
    return {ReloadPolicy::Kind::after, at(offset)};
}

/// The provider's usual answer to a request at `asked`: now, the stale switch 120 s after a
/// report made at `reported`, and a reload 900 s after now.
TimelineSchedule usualAnswer(double asked, double reported) {
    // usualAnswer(0, -30) gives entries at 0 and 90 (-30 + 120) and a reload at 900. Many tests
    // below rest on these three numbers.
    std::vector<double> entries{asked};
    // The stale entry is added only when its date lies after the first one. For a request asked at
    // 149 about a report at -30 the stale date 90 has passed, so the timeline has a single entry.
    if (reported + 120 > asked) entries.push_back(reported + 120);
    return timeline(entries, after(asked + 900));
}

// An empty budget means no limit, so a test that uses this scheduler sees the effect of dates,
// changes and spacing with no deferral mixed in.
Scheduler unlimited() {
    return Scheduler(ReloadBudget(std::nullopt));
}

TEST(SchedulerTest, StartAsksAtOnce) {
    Scheduler scheduler = unlimited();
    const SchedulerStep step = scheduler.start(t0);
    EXPECT_EQ(step.send, RequestReason::start);
    EXPECT_FALSE(step.show);
    EXPECT_TRUE(scheduler.isRequestRunning());
    EXPECT_FALSE(scheduler.nextWakeUp()) << "nothing to wake for until the answer";
}

TEST(SchedulerTest, ShowsEachEntryFromItsDateUntilTheNextEntrysDate) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    // The report came 30 s before the request: the stale entry follows 90 s later.
    const SchedulerStep answered = scheduler.answered(at(0.4), usualAnswer(0, -30));
    // `show` is an optional index. Entry 0 is a real switch, while the EXPECT_FALSE checks on
    // `show` mean that the optional is empty and the picture stays as it is.
    EXPECT_EQ(answered.show, 0u);
    EXPECT_FALSE(answered.send);
    // The wake-up is the nearer of two dates: the next entry at 90 and the policy's reload at 900.
    // Once the entry has switched, 900 is what remains.
    EXPECT_EQ(scheduler.nextWakeUp(), at(90));

    EXPECT_FALSE(scheduler.wake(at(89.999)).show) << "a timer that fires early changes nothing";
    EXPECT_EQ(scheduler.entryOnShow(), 0u);
    // The date itself belongs to the new entry: 89.999 still shows entry 0, and exactly 90 shows
    // entry 1.
    const SchedulerStep switched = scheduler.wake(at(90));
    EXPECT_EQ(switched.show, 1u);
    EXPECT_FALSE(switched.send);
    EXPECT_EQ(scheduler.nextWakeUp(), at(900)) << "next: the policy's reload";
    EXPECT_FALSE(scheduler.wake(at(95)).show) << "the same entry is not shown twice";
}

// The answer arrives at the case's `now`, so the choice is made inside answered() with no wake in
// between. This covers an answer that comes late, when several of its entries have already passed.
TEST(SchedulerTest, PicksTheEntryWhoseDateLastPassed) {
    struct Case {
        const char* name;
        std::vector<double> entries;
        double now;
        std::size_t shown;
    };
    // In the case out of order, at 45 the date 90 is still ahead and 0 has passed, so the expected
    // index is 1, the place of 0 in the list. When no date has passed, as at 5 with entries at 10
    // and 90, the earliest entry is used so that something is on show.
    const Case cases[] = {
        {"between two entries", {0, 90}, 45, 0},
        {"on the second entry's date", {0, 90}, 90, 1},
        {"long after the last entry", {0, 90}, 5000, 1},
        {"before every entry: the earliest", {10, 90}, 5, 0},
        {"entries out of order", {90, 0}, 45, 1},
        {"equal dates: the later entry", {0, 0}, 1, 1},
        {"one entry", {0}, 1, 0},
    };
    for (const Case& c : cases) {
        Scheduler scheduler = unlimited();
        (void)scheduler.start(t0);
        EXPECT_EQ(scheduler.answered(at(c.now), timeline(c.entries, after(900))).show, c.shown)
            << c.name;
    }
}

TEST(SchedulerTest, AsksAgainAtOrAfterThePolicysDate) {
    struct Case {
        const char* name;
        ReloadPolicy policy;
        // Empty when the policy plans no reload at all.
        std::optional<double> reloadAt;
    };
    // Both dates lie more than 60 s after the start request at 0, so the spacing between requests
    // does not move them and the policy's own date is what gets tested.
    const Case cases[] = {
        {"after a date", after(900), 900},
        {"at the end: the last entry's date", {ReloadPolicy::Kind::atEnd, {}}, 90},
        {"never", {ReloadPolicy::Kind::never, {}}, std::nullopt},
    };
    for (const Case& c : cases) {
        Scheduler scheduler = unlimited();
        (void)scheduler.start(t0);
        (void)scheduler.answered(at(0.2), timeline({0, 90}, c.policy));
        // With no reload planned the entries still switch at 90. After that nothing is left to
        // wake for, and even a wake at 100,000 sends nothing.
        if (!c.reloadAt) {
            EXPECT_EQ(scheduler.wake(at(90)).show, 1u) << c.name;
            EXPECT_FALSE(scheduler.nextWakeUp()) << c.name;
            EXPECT_FALSE(scheduler.nextReload()) << c.name;
            EXPECT_FALSE(scheduler.wake(at(100'000)).send) << c.name;
            continue;
        }
        // With the reload at 900, the switch at 90 comes first and has to be gone through, or the
        // next wake-up would still be 90. At the end of the timeline both fall on 90, so this step
        // is left out and the later wake must send.
        if (*c.reloadAt > 90) {
            const SchedulerStep switched = scheduler.wake(at(90));
            EXPECT_EQ(switched.show, 1u) << c.name;
            EXPECT_FALSE(switched.send) << c.name;
        }
        EXPECT_EQ(scheduler.nextWakeUp(), at(*c.reloadAt)) << c.name;
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(scheduler.nextReload()) << c.name;
        EXPECT_EQ(scheduler.nextReload()->reason, RequestReason::policy) << c.name;
        EXPECT_FALSE(scheduler.wake(at(*c.reloadAt - 0.001)).send) << c.name;
        EXPECT_EQ(scheduler.wake(at(*c.reloadAt + 0.5)).send, RequestReason::policy)
            << c.name << ": late is fine";
        // The request sent half a second earlier has not been answered, so the policy's date,
        // though past, must not start a second one.
        EXPECT_FALSE(scheduler.wake(at(*c.reloadAt + 1)).send) << c.name << ": asked once";
    }
}

TEST(SchedulerTest, APolicyDateAlreadyPastAsksAgainOnceTheSpacingHasPassed) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    // The policy asks for 1, which is already past when the answer arrives at 5. The spacing
    // counts from the sending of the last request at 0, not from its answer, so the reload lands
    // on 60 and not on 65.
    const SchedulerStep step = scheduler.answered(at(5), timeline({0}, after(1)));
    EXPECT_EQ(step.show, 0u);
    EXPECT_FALSE(step.send) << "60 clock seconds after the last request, not at once";
    EXPECT_EQ(scheduler.nextReload()->at, at(60));
    EXPECT_FALSE(scheduler.wake(at(59.999)).send);
    EXPECT_EQ(scheduler.wake(at(60)).send, RequestReason::policy);
}

/// An extension that always answers with a policy date at or just after the moment it was
/// asked, under no budget: the requests it gets stay at least 60 clock seconds apart, and at
/// least one real second apart however fast the clock runs.
TEST(SchedulerTest, APolicyDateInThePastNeverMakesARequestLoop) {
    struct Case {
        // Clock seconds that pass during one real second.
        const char* name;
        double clockSpeed;
        /// The policy's date after the moment of the request that gets it.
        double policyAfterAsked;
        // The larger of 60 clock seconds and one real second in clock time. At 10x a real second
        // is 10 clock seconds, so 60 decides; at 1000x it is 1000, which decides instead.
        double leastGap;
    };
    const Case cases[] = {
        {"a date long past, real time", 1, -3600, 60},
        {"the moment of asking, real time", 1, 0, 60},
        {"a millisecond after asking, real time", 1, 0.001, 60},
        {"a date long past, at 10x", 10, -3600, 60},
        {"a date long past, at 1000x", 1000, -3600, 1000},
        {"a millisecond after asking, at 100000x", 100'000, 0.001, 100'000},
    };
    for (const Case& c : cases) {
        // The scheduler sees nothing but clock dates, so it has to be told the speed to know how
        // many clock seconds make up a real one.
        Scheduler scheduler(ReloadBudget(std::nullopt), host::ReloadSpacing{c.clockSpeed});
        Date now = t0;
        ASSERT_EQ(scheduler.start(now).send, RequestReason::start) << c.name;
        std::vector<Date> sent{now};
        for (int round = 0; round < 20; ++round) {
            const Date asked = sent.back();
            // At 100,000x these 10 ms are 1000 clock seconds, so a policy date a millisecond after
            // asking has long passed when the answer arrives.
            now = now.addingTimeInterval(0.01 * c.clockSpeed);  // the answer, 10 real ms later
            TimelineSchedule answer;
            // The only entry is dated at the request and has come by the time of the answer, so no
            // entry switch is left and the wake-ups that follow are for the reload.
            answer.entryDates = {asked};
            answer.policy = {ReloadPolicy::Kind::after,
                             asked.addingTimeInterval(c.policyAfterAsked)};
            SchedulerStep step = scheduler.answered(now, answer);
            // Wake whenever the scheduler asks, as the host's timer does, until it sends.
            for (int wakes = 0; !step.send && wakes < 5; ++wakes) {
                // Without a wake-up date the host's timer would not be set and the reload would
                // never come, so a missing one ends the test here.
                ASSERT_TRUE(scheduler.nextWakeUp()) << c.name;
                // A wake-up date may already be past; taking the later of the two keeps the fake
                // clock from running backwards.
                now = std::max(now, *scheduler.nextWakeUp());
                step = scheduler.wake(now);
            }
            // Also catches a scheduler that asks for wake-ups without sending: the inner loop
            // gives up after five, and the step still has no request.
            ASSERT_EQ(step.send, RequestReason::policy) << c.name << ", round " << round;
            sent.push_back(now);
        }
        for (std::size_t i = 1; i < sent.size(); ++i) {
            EXPECT_GE(sent[i].timeIntervalSince(sent[i - 1]), c.leastGap)
                << c.name << ", request " << i;
        }
        // The lower bound above would also pass a scheduler that waits an hour, so the first gap
        // is pinned to the exact value.
        EXPECT_DOUBLE_EQ(sent[1].timeIntervalSince(sent[0]), c.leastGap)
            << c.name << ": no later than needed";
    }
}

TEST(SchedulerTest, ARetryAfterAFailureKeepsTheSameSpacing) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    // The extension asked to be asked again a millisecond later: the retry it learns from that
    // interval still comes no sooner than 60 s after the request that failed.
    (void)scheduler.answered(at(0.1), timeline({0}, after(0.001)));
    // The policy's date 0.001 has been moved to 60 by the spacing, as for any policy date too
    // close to the last request.
    EXPECT_EQ(scheduler.wake(at(60)).send, RequestReason::policy);
    (void)scheduler.failed(at(60.1));
    ASSERT_TRUE(scheduler.nextReload());
    EXPECT_EQ(scheduler.nextReload()->reason, RequestReason::retry);
    // The failure at 60.1 plus the learned millisecond would give 60.101. The request that failed
    // went out at 60, so the spacing moves the retry to 120.
    EXPECT_EQ(scheduler.nextReload()->at, at(120));
}

TEST(SchedulerTest, ChangesWhileARequestRunsBecomeOneMoreRequestAfterIt) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    // The changes arrive before the first answer. Their steps send nothing, but the scheduler must
    // remember that something changed, or the running request might leave the newest file unread.
    for (double second : {0.1, 0.2, 0.3}) {
        const SchedulerStep step = scheduler.fileChanged(at(second));
        EXPECT_FALSE(step.send) << "change at " << second << " overlaps the running request";
    }
    // One step carries both results: the entry to show from the answer and the request that had
    // been waiting. A host must act on both fields.
    const SchedulerStep answered = scheduler.answered(at(0.5), usualAnswer(0, -30));
    EXPECT_EQ(answered.show, 0u) << "the answer is shown before asking again";
    EXPECT_EQ(answered.send, RequestReason::fileChange);
    const SchedulerStep second = scheduler.answered(at(0.9), usualAnswer(0.5, 0.2));
    EXPECT_FALSE(second.send) << "three changes, one request after the running one";
}

TEST(SchedulerTest, NothingOverlapsARunningRequest) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(0.2), usualAnswer(0, -30));
    // This goes out just 10 s after the start request: the 60 s spacing that holds back policy
    // reloads and retries does not hold back a file change.
    EXPECT_EQ(scheduler.fileChanged(at(10)).send, RequestReason::fileChange);
    // The policy comes due while that request still runs: its answer brings a fresh policy.
    EXPECT_FALSE(scheduler.wake(at(900)).send);
    EXPECT_FALSE(scheduler.settingsChanged(at(900.1)).send);
    // The answer is for the request asked at 10, so its policy date is 910. The settings change
    // that waited is sent now, at 901, without regard to that date.
    EXPECT_EQ(scheduler.answered(at(901), usualAnswer(10, 5)).send, RequestReason::settings);
    EXPECT_TRUE(scheduler.isRequestRunning());
    EXPECT_FALSE(scheduler.answered(at(902), usualAnswer(900.1, 5)).send);
    // The policy date comes from the answer's own content, 900.1 + 900, and not from the moment it
    // arrived, 902.
    EXPECT_EQ(scheduler.nextReload()->at, at(1800.1)) << "the policy of the last answer";
}

TEST(SchedulerTest, TheBudgetDefersAReloadUntilItAllowsItNeverDropsIt) {
    Scheduler scheduler(ReloadBudget(2));
    (void)scheduler.start(t0);  // the first of two
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    EXPECT_EQ(scheduler.fileChanged(at(100)).send, RequestReason::fileChange);  // the second
    (void)scheduler.answered(at(101), usualAnswer(100, 99));
    // The requests at 0 and 100 hold both places.
    EXPECT_EQ(scheduler.budgetLeft(at(101)), 0);

    const SchedulerStep deferred = scheduler.fileChanged(at(200));
    EXPECT_FALSE(deferred.send);
    ASSERT_TRUE(deferred.deferred);
    EXPECT_EQ(deferred.deferred->reason, RequestReason::fileChange);
    EXPECT_EQ(deferred.deferred->budgetLeft, 0);
    // The request at 0 is the first to leave the window, which frees one place. The request at 100
    // keeps its place for another 100 s.
    const Date dayAfterStart = at(ReloadBudget::kWindow);
    EXPECT_EQ(deferred.deferred->until, dayAfterStart)
        << "when the first request leaves the window";
    ASSERT_TRUE(scheduler.nextReload());
    EXPECT_TRUE(scheduler.nextReload()->deferred);
    EXPECT_EQ(scheduler.nextReload()->at, dayAfterStart);

    // The policy's reload and another change join the deferred one; none is sent early.
    EXPECT_FALSE(scheduler.wake(at(1000)).send);
    // A change that cannot be sent is reported as deferred again, with the same date: repeated
    // changes do not push the reload further back.
    const SchedulerStep again = scheduler.fileChanged(at(2000));
    EXPECT_FALSE(again.send);
    ASSERT_TRUE(again.deferred);
    EXPECT_EQ(again.deferred->until, dayAfterStart);
    EXPECT_FALSE(scheduler.wake(dayAfterStart.addingTimeInterval(-0.001)).send);
    EXPECT_EQ(scheduler.nextWakeUp(), dayAfterStart);

    // The reason is that of the deferral that came first; the policy's reload, due at 1000, and
    // the second change are answered by the same request.
    const SchedulerStep sent = scheduler.wake(dayAfterStart);
    EXPECT_EQ(sent.send, RequestReason::fileChange) << "one request for all that waited";
    EXPECT_FALSE(sent.deferred);
    // One place came free and this request took it, while the request at 100 is still inside the
    // window.
    EXPECT_EQ(scheduler.budgetLeft(dayAfterStart), 0) << "it spent the place that came free";
}

TEST(SchedulerTest, TheLastPictureStaysOnShowWhileAReloadIsDeferred) {
    Scheduler scheduler(ReloadBudget(1));
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    // This is the first wake since the answer at 1, so one call does two things: it switches to
    // the stale entry of 90 and finds that the budget does not allow the reload. The switch must
    // not depend on the reload.
    EXPECT_TRUE(scheduler.wake(at(900)).deferred) << "the policy's reload is over budget";
    EXPECT_EQ(scheduler.entryOnShow(), 1u);
    EXPECT_EQ(scheduler.wake(at(ReloadBudget::kWindow)).send, RequestReason::policy);
}

TEST(SchedulerTest, ASettingsChangeIsNotCountedAgainstTheBudget) {
    Scheduler scheduler(ReloadBudget(1));
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    EXPECT_EQ(scheduler.budgetLeft(at(1)), 0);
    // The one place was spent by the start, and this request still goes out.
    EXPECT_EQ(scheduler.settingsChanged(at(5)).send, RequestReason::settings);
    (void)scheduler.answered(at(6), usualAnswer(5, -30));
    EXPECT_TRUE(scheduler.fileChanged(at(10)).deferred);
    // A settings change while a reload waits sends it at once: one request answers both.
    EXPECT_EQ(scheduler.settingsChanged(at(20)).send, RequestReason::settings);
    EXPECT_FALSE(scheduler.answered(at(21), usualAnswer(20, 15)).send) << "nothing is left waiting";
    // What remains planned is the policy's reload at 920, from the answer to the request asked at
    // 20. The file change deferred at 10 must not survive as a second plan.
    EXPECT_FALSE(scheduler.nextReload()->deferred);
}

TEST(SchedulerTest, ARebuiltExtensionIsAskedAtOnceOutsideTheBudgetAndAfterARunningRequest) {
    Scheduler scheduler(ReloadBudget(1));
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    ASSERT_EQ(scheduler.budgetLeft(at(1)), 0);
    EXPECT_EQ(scheduler.extensionChanged(at(5)).send, RequestReason::extensionChanged)
        << "a spent budget does not hold the new code back";
    EXPECT_EQ(scheduler.budgetLeft(at(5)), 0);
    // Rebuilt again while the new code's request runs: that request ran the code before, so
    // one more follows it.
    EXPECT_FALSE(scheduler.extensionChanged(at(6)).send);
    // The second rebuild waits for the running request like a file change would, and is then sent
    // although the budget is still spent.
    EXPECT_EQ(scheduler.answered(at(7), usualAnswer(5, -30)).send, RequestReason::extensionChanged);
    EXPECT_FALSE(scheduler.answered(at(8), usualAnswer(7, -30)).send);
}

TEST(SchedulerTest, AFailureKeepsTheEntryOnShowAndIsRetriedAtTheNextPolicyDate) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    EXPECT_EQ(scheduler.fileChanged(at(30)).send, RequestReason::fileChange);
    const SchedulerStep failed = scheduler.failed(at(31));
    EXPECT_FALSE(failed.show) << "the last good entry stays";
    EXPECT_FALSE(failed.send);
    EXPECT_EQ(scheduler.entryOnShow(), 0u);
    ASSERT_TRUE(scheduler.nextReload());
    // The policy's date from the last good answer is still ahead when the request fails at 31, so
    // the retry takes that date and not one counted from the failure.
    EXPECT_EQ(scheduler.nextReload()->at, at(900));
    EXPECT_EQ(scheduler.nextReload()->reason, RequestReason::retry);
    // The old timeline still switches to its stale entry meanwhile.
    EXPECT_EQ(scheduler.wake(at(90)).show, 1u);
    // Only the reason tells this request from an ordinary policy reload: it is sent on the same
    // date, but as a retry.
    EXPECT_EQ(scheduler.wake(at(900)).send, RequestReason::retry);
}

TEST(SchedulerTest, AFailedPolicyReloadIsRetriedAfterTheIntervalTheExtensionAskedFor) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    EXPECT_EQ(scheduler.wake(at(900)).send, RequestReason::policy);
    (void)scheduler.failed(at(910));
    // The policy's date was used up by the request that failed, so an interval is needed. It runs
    // from 0 to 900; counted from the answer's arrival at 1 it would be 899 and the retry would
    // fall on 1809.
    EXPECT_EQ(scheduler.nextReload()->at, at(1810))
        << "900 s, as the last answer asked, after the failure";
    EXPECT_EQ(scheduler.wake(at(1810)).send, RequestReason::retry);
}

TEST(SchedulerTest, AFailedStartIsRetriedLaterOrAtTheNextFileChange) {
    {
        Scheduler scheduler = unlimited();
        (void)scheduler.start(t0);
        const SchedulerStep failed = scheduler.failed(at(1));
        EXPECT_FALSE(failed.show) << "nothing to show yet";
        // No answer has ever arrived, so there is no interval to learn from and the default one is
        // counted from the failure at 1.
        EXPECT_EQ(scheduler.nextWakeUp(), at(1 + Scheduler::kDefaultRetryInterval));
        EXPECT_EQ(scheduler.wake(at(1 + Scheduler::kDefaultRetryInterval)).send,
                  RequestReason::retry);
    }
    {
        Scheduler scheduler = unlimited();
        (void)scheduler.start(t0);
        (void)scheduler.failed(at(1));
        // Sent 19 s after the failure, well before the planned retry.
        EXPECT_EQ(scheduler.fileChanged(at(20)).send, RequestReason::fileChange)
            << "a file change retries sooner";
        (void)scheduler.answered(at(21), usualAnswer(20, 19));
        EXPECT_EQ(scheduler.nextReload()->reason, RequestReason::policy)
            << "the retry is no longer planned";
        // The answer's policy, 20 + 900, replaces the retry plan.
        EXPECT_EQ(scheduler.nextReload()->at, at(920));
    }
}

TEST(SchedulerTest, AChangeDuringAFailedRequestIsAskedForAtOnce) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    (void)scheduler.fileChanged(at(0.5));
    // A change that waited during the request goes out with the failure itself, instead of waiting
    // for a retry date.
    EXPECT_EQ(scheduler.failed(at(1)).send, RequestReason::fileChange);
}

TEST(SchedulerTest, AnAppsReloadIsSentAtOnceAndSpendsTheBudget) {
    Scheduler scheduler(ReloadBudget(3));
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    // The result has two parts: `outcome` is what the app is told, and `step` is what the host has
    // to do, in the same form as for other events.
    const AppReloadStep asked = scheduler.appReloadAsked(at(100));
    EXPECT_EQ(asked.outcome.kind, AppReloadOutcome::Kind::requestSent);
    EXPECT_FALSE(asked.outcome.until);
    EXPECT_EQ(asked.step.send, RequestReason::appReload);
    EXPECT_FALSE(asked.step.deferred);
    EXPECT_TRUE(scheduler.isRequestRunning());
    EXPECT_EQ(scheduler.budgetLeft(at(100)), 1) << "the start and the app's reload";
}

TEST(SchedulerTest, AppsReloadsWhileARequestRunsJoinItAndAddNoRequest) {
    Scheduler scheduler(ReloadBudget(2));
    (void)scheduler.start(t0);
    for (double second : {0.1, 0.2}) {
        const AppReloadStep asked = scheduler.appReloadAsked(at(second));
        // Unlike a file change, which is followed by one more request, an app's reload counts as
        // answered by the request that is already running.
        EXPECT_EQ(asked.outcome.kind, AppReloadOutcome::Kind::joined) << "asked at " << second;
        EXPECT_FALSE(asked.step.send) << "asked at " << second;
    }
    EXPECT_FALSE(scheduler.answered(at(0.5), usualAnswer(0, -30)).send)
        << "the running request answered them";
    EXPECT_EQ(scheduler.budgetLeft(at(0.5)), 1) << "a joined reload spends nothing";
}

TEST(SchedulerTest, AnAppsReloadOverBudgetSaysUntilWhenAndIsSentThen) {
    Scheduler scheduler(ReloadBudget(1));
    (void)scheduler.start(t0);
    (void)scheduler.answered(at(1), usualAnswer(0, -30));
    const Date dayAfterStart = at(ReloadBudget::kWindow);

    const AppReloadStep asked = scheduler.appReloadAsked(at(50));
    EXPECT_EQ(asked.outcome.kind, AppReloadOutcome::Kind::deferred);
    // The app and the host are given the same date, so what the app is told matches when the
    // scheduler will wake.
    EXPECT_EQ(asked.outcome.until, dayAfterStart);
    EXPECT_FALSE(asked.step.send);
    ASSERT_TRUE(asked.step.deferred);
    EXPECT_EQ(asked.step.deferred->reason, RequestReason::appReload);

    const AppReloadStep again = scheduler.appReloadAsked(at(60));
    // Compares the whole outcome, the date included: asking again neither moves the reload nor
    // queues a second one.
    EXPECT_EQ(again.outcome, asked.outcome) << "a second call waits for the same place";
    EXPECT_EQ(scheduler.wake(dayAfterStart).send, RequestReason::appReload)
        << "one request for both calls, when the budget allows it";
}

TEST(SchedulerTest, AnAppsReloadWithNoBudgetIsAlwaysSent) {
    Scheduler scheduler = unlimited();
    (void)scheduler.start(t0);
    for (int round = 1; round <= 100; ++round) {
        // Rounds are 100 s apart, and each first answers the request of the round before, 50 s
        // before asking again. Without that answer the reload would be joined to the running
        // request and not sent. All 100 rounds fit in under three hours, so no request leaves the
        // day's window meanwhile.
        const double second = 100.0 * round;
        (void)scheduler.answered(at(second - 50), usualAnswer(second - 51, -30));
        EXPECT_EQ(scheduler.appReloadAsked(at(second)).outcome.kind,
                  AppReloadOutcome::Kind::requestSent)
            << "round " << round;
    }
}

}  // namespace
