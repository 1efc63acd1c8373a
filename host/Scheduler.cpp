#include "host/Scheduler.hpp"

#include <algorithm>

namespace host {

using foundation::Date;

namespace {

/// The entry on show at `now`: the one with the latest date not after `now` (the later one of
/// equal dates). Before every entry's date it is the earliest entry: the host asked for this
/// timeline to show it, and has nothing newer.
std::optional<std::size_t> entryAt(const TimelineSchedule& timeline, Date now) {
    const std::vector<Date>& dates = timeline.entryDates;
    if (dates.empty()) return std::nullopt;
    std::optional<std::size_t> latest;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        if (dates[i] <= now && (!latest || dates[i] >= dates[*latest])) latest = i;
    }
    if (latest) return latest;
    return static_cast<std::size_t>(std::min_element(dates.begin(), dates.end()) - dates.begin());
}

/// The date of the policy's reload; nothing for `never` or an empty timeline.
std::optional<Date> policyDate(const TimelineSchedule& timeline) {
    switch (timeline.policy.kind) {
        case contract::ReloadPolicy::Kind::after:
            return timeline.policy.date;
        case contract::ReloadPolicy::Kind::atEnd:
            if (timeline.entryDates.empty()) return std::nullopt;
            return *std::max_element(timeline.entryDates.begin(), timeline.entryDates.end());
        case contract::ReloadPolicy::Kind::never:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

double ReloadSpacing::clockSeconds() const {
    return std::max(kLeastClockSeconds, kLeastRealSeconds * clockSecondsPerRealSecond);
}

SchedulerStep Scheduler::start(Date now) {
    SchedulerStep step;
    want(now, RequestReason::start, /*exempt=*/false, step);
    return step;
}

SchedulerStep Scheduler::answered(Date now, const TimelineSchedule& timeline) {
    SchedulerStep step;
    inFlight_ = false;
    timeline_ = timeline;
    askedAt_ = sentAt_;
    planned_.reset();
    if (const std::optional<Date> reloadAt = policyDate(timeline))
        plan(*reloadAt, RequestReason::policy);
    updateShown(now, step, /*newTimeline=*/true);
    runDueReload(now, step);
    sendPending(now, step);
    return step;
}

SchedulerStep Scheduler::failed(Date now) {
    SchedulerStep step;
    inFlight_ = false;
    updateShown(now, step, /*newTimeline=*/false);
    // A change that arrived meanwhile is asked for at once; its request is the retry.
    if (pending_) {
        sendPending(now, step);
        return step;
    }
    const std::optional<Date> reloadAt = timeline_ ? policyDate(*timeline_) : std::nullopt;
    if (reloadAt && *reloadAt > now) {
        plan(*reloadAt, RequestReason::retry);
    } else {
        // The policy's date is behind us (its own reload failed) or there is none: retry after
        // the interval the extension asked for last time.
        const double learned = reloadAt ? reloadAt->timeIntervalSince(askedAt_) : 0;
        const double interval = learned > 0 ? learned : kDefaultRetryInterval;
        plan(now.addingTimeInterval(interval), RequestReason::retry);
    }
    return step;
}

SchedulerStep Scheduler::fileChanged(Date now) {
    SchedulerStep step;
    updateShown(now, step, /*newTimeline=*/false);
    want(now, RequestReason::fileChange, /*exempt=*/false, step);
    return step;
}

SchedulerStep Scheduler::settingsChanged(Date now) {
    SchedulerStep step;
    updateShown(now, step, /*newTimeline=*/false);
    want(now, RequestReason::settings, /*exempt=*/true, step);
    return step;
}

SchedulerStep Scheduler::extensionChanged(Date now) {
    SchedulerStep step;
    updateShown(now, step, /*newTimeline=*/false);
    want(now, RequestReason::extensionChanged, /*exempt=*/true, step);
    return step;
}

AppReloadStep Scheduler::appReloadAsked(Date now) {
    AppReloadStep asked;
    SchedulerStep& step = asked.step;
    updateShown(now, step, /*newTimeline=*/false);
    // The extension reads nothing but the snapshot file and the clock, and every write of the
    // file brings a request of its own: the running request answers the app as well as a second
    // one would, and spares the budget.
    if (inFlight_) {
        asked.outcome = {AppReloadOutcome::Kind::joined, std::nullopt};
        return asked;
    }
    want(now, RequestReason::appReload, /*exempt=*/false, step);
    asked.outcome = step.deferred
                        ? AppReloadOutcome{AppReloadOutcome::Kind::deferred, step.deferred->until}
                        : AppReloadOutcome{AppReloadOutcome::Kind::requestSent, std::nullopt};
    return asked;
}

SchedulerStep Scheduler::wake(Date now) {
    SchedulerStep step;
    updateShown(now, step, /*newTimeline=*/false);
    if (deferredUntil_ && *deferredUntil_ <= now) {
        deferredUntil_.reset();
        sendPending(now, step);
    }
    runDueReload(now, step);
    return step;
}

void Scheduler::plan(Date at, RequestReason reason) {
    // Measured from the request just ended (sent at `sentAt_`): it is what a reload planned from
    // its answer or its failure would follow at once.
    const Date earliest = sentAt_.addingTimeInterval(spacing_.clockSeconds());
    planned_ = PlannedReload{std::max(at, earliest), reason};
}

void Scheduler::runDueReload(Date now, SchedulerStep& step) {
    if (!planned_ || planned_->at > now) return;
    const RequestReason reason = planned_->reason;
    planned_.reset();
    // A request already running answers with a fresh policy (or fails and plans a retry).
    if (inFlight_) return;
    want(now, reason, /*exempt=*/false, step);
}

void Scheduler::want(Date now, RequestReason reason, bool exempt, SchedulerStep& step) {
    // One request answers every reason that comes together; the user's own (exempt) one is
    // what sends it past the budget, so it names the request.
    if (!pending_ || exempt) pending_ = reason;
    pendingIsExempt_ = pendingIsExempt_ || exempt;
    sendPending(now, step);
}

void Scheduler::sendPending(Date now, SchedulerStep& step) {
    if (!pending_ || inFlight_) return;
    if (!pendingIsExempt_) {
        const Date allowedAt = budget_.availableAt(now);
        if (allowedAt > now) {
            deferredUntil_ = allowedAt;
            step.deferred = Deferral{*pending_, budget_.left(now).value_or(0), allowedAt};
            return;
        }
        budget_.spend(now);
    }
    step.send = *pending_;
    pending_.reset();
    pendingIsExempt_ = false;
    deferredUntil_.reset();
    inFlight_ = true;
    sentAt_ = now;
}

void Scheduler::updateShown(Date now, SchedulerStep& step, bool newTimeline) {
    if (!timeline_) return;
    const std::optional<std::size_t> entry = entryAt(*timeline_, now);
    if (newTimeline || entry != shown_) {
        shown_ = entry;
        step.show = entry;
    }
}

std::optional<Date> Scheduler::nextWakeUp() const {
    std::optional<Date> next;
    auto consider = [&next](Date candidate) {
        if (!next || candidate < *next) next = candidate;
    };
    if (timeline_ && shown_) {
        // The entry on show changes at the first entry date after its own.
        const Date shownDate = timeline_->entryDates[*shown_];
        for (const Date date : timeline_->entryDates) {
            if (date > shownDate) consider(date);
        }
    }
    if (planned_) consider(planned_->at);
    if (deferredUntil_) consider(*deferredUntil_);
    return next;
}

std::optional<PlannedReload> Scheduler::nextReload() const {
    if (deferredUntil_ && pending_)
        return PlannedReload{*deferredUntil_, *pending_, /*deferred=*/true};
    return planned_;
}

}  // namespace host
