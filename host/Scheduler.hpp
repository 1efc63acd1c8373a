#pragma once
// When the host asks the extension and which entry it shows: pure logic, fed with the clock's
// time and what happened (start, an answer, a failure, a file change, a timer), answering what
// to do now and when to wake next. Each entry is shown from its date until the next entry's
// date; a reload comes at or after the policy's date, on a file change, or as a retry after a
// failure; requests never overlap, and the daily budget defers (never drops) a reload.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "contract/ReloadPolicy.hpp"
#include "foundation/Date.hpp"
#include "host/ReloadBudget.hpp"
#include "host/RequestReason.hpp"
#include "widgetcenter/ReloadOutcome.hpp"

namespace host {

/// The dates of a timeline's entries (in the extension's order) and its reload policy.
struct TimelineSchedule {
    std::vector<foundation::Date> entryDates;
    contract::ReloadPolicy policy;
};

/// A reload the budget holds back until `until`.
struct Deferral {
    RequestReason reason;
    int budgetLeft;
    foundation::Date until;
};

/// The least time from one request to a reload the scheduler plans itself (the policy's, or a
/// retry after a failure), so that a policy date in the past, or just after the request, never
/// makes a loop of requests: 60 clock seconds, and never less than one real second. The clock is
/// a linear map of real time, so one real second is `clockSecondsPerRealSecond` clock seconds.
struct ReloadSpacing {
    static constexpr double kLeastClockSeconds = 60;
    static constexpr double kLeastRealSeconds = 1;
    /// The clock's speed: 1 for real time, the time-lapse's speed otherwise.
    double clockSecondsPerRealSecond = 1;

    /// The least gap in clock seconds.
    [[nodiscard]] double clockSeconds() const;
};

/// What became of a reload the app asked for, and when the budget allows it if it waits.
struct AppReloadOutcome {
    using Kind = widgetcenter::ReloadOutcome;
    Kind kind = Kind::requestSent;
    /// When the budget allows the request; only for `deferred`.
    std::optional<foundation::Date> until;

    friend bool operator==(const AppReloadOutcome&, const AppReloadOutcome&) = default;
};

/// What the host must do now, in this order: show an entry, report a deferral, send a request.
struct SchedulerStep {
    /// Show this entry of the current timeline (also after a new timeline replaced the old one).
    std::optional<std::size_t> show;
    std::optional<Deferral> deferred;
    /// Start a request for this reason now.
    std::optional<RequestReason> send;
};

/// What the host does when the app asks for a reload, and what it answers the app.
struct AppReloadStep {
    SchedulerStep step;
    AppReloadOutcome outcome;
};

/// The next request the scheduler plans, for people to see.
struct PlannedReload {
    foundation::Date at;
    RequestReason reason;
    /// True when the budget holds it back; `at` is then when the budget allows it.
    bool deferred = false;
};

class Scheduler {
  public:
    /// After a failure with no policy date ahead and no earlier answer to learn an interval
    /// from, the retry comes this many clock seconds later.
    static constexpr double kDefaultRetryInterval = 300;

    explicit Scheduler(ReloadBudget budget, ReloadSpacing spacing = {})
        : budget_(std::move(budget)), spacing_(spacing) {}

    [[nodiscard]] SchedulerStep start(foundation::Date now);
    [[nodiscard]] SchedulerStep answered(foundation::Date now, const TimelineSchedule& timeline);
    [[nodiscard]] SchedulerStep failed(foundation::Date now);
    [[nodiscard]] SchedulerStep fileChanged(foundation::Date now);
    [[nodiscard]] SchedulerStep settingsChanged(foundation::Date now);
    /// The extension's code was replaced: a request now (or after the running one, which ran
    /// the old code), outside the budget.
    [[nodiscard]] SchedulerStep extensionChanged(foundation::Date now);
    /// The companion app asked for a reload: what the host does now, and what to answer it.
    [[nodiscard]] AppReloadStep appReloadAsked(foundation::Date now);
    /// The timer set for `nextWakeUp()` fired (early or late calls are harmless).
    [[nodiscard]] SchedulerStep wake(foundation::Date now);

    /// When `wake` must be called next; nothing while nothing is planned.
    [[nodiscard]] std::optional<foundation::Date> nextWakeUp() const;
    [[nodiscard]] std::optional<PlannedReload> nextReload() const;
    [[nodiscard]] std::optional<std::size_t> entryOnShow() const { return shown_; }
    [[nodiscard]] bool isRequestRunning() const { return inFlight_; }
    /// Requests the budget still allows at `now`; nothing when it is unlimited.
    [[nodiscard]] std::optional<int> budgetLeft(foundation::Date now) const {
        return budget_.left(now);
    }

  private:
    ReloadBudget budget_;
    ReloadSpacing spacing_;
    bool inFlight_ = false;
    std::optional<TimelineSchedule> timeline_;
    /// The clock time the current timeline was asked at, to learn the policy's interval.
    foundation::Date askedAt_;
    foundation::Date sentAt_;
    std::optional<std::size_t> shown_;
    /// The policy's reload, or the retry after a failure.
    std::optional<PlannedReload> planned_;
    /// A request wanted while another runs or while the budget holds it back.
    std::optional<RequestReason> pending_;
    bool pendingIsExempt_ = false;
    std::optional<foundation::Date> deferredUntil_;

    void want(foundation::Date now, RequestReason reason, bool exempt, SchedulerStep& step);
    void sendPending(foundation::Date now, SchedulerStep& step);
    void updateShown(foundation::Date now, SchedulerStep& step, bool newTimeline);
    void runDueReload(foundation::Date now, SchedulerStep& step);
    /// A planned reload at `at`, or later when that comes too soon after the last request.
    void plan(foundation::Date at, RequestReason reason);
};

}  // namespace host
