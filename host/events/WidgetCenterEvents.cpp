/*
 * Tells how the host stands on the session bus and what became of each reload an app asked for
 * there. Both sentences are chosen by a switch over an enum, the state or the outcome, and draw on
 * optional values that belong to some cases only. The objects have the same keys in every case, so
 * a reader need not know the case to find a key.
 */
#include "host/events/WidgetCenterEvents.hpp"

#include "host/events/EventValues.hpp"
#include "widgetcenter/WidgetCenterProtocol.hpp"

namespace host::events {

EventFields WidgetCenterChanged::fields() const {
    return EventFields{{"state", widgetCenterStateNames.nameOf(state)},
                       {"busName", widgetcenter::kBusName},
                       {"connection", orNull(connection)},
                       {"ownerPid", orNull(ownerPid)},
                       {"reason", orNull(reason)}};
}

std::string WidgetCenterChanged::sentence() const {
    const std::string busName = widgetcenter::kBusName;
    switch (state) {
        case WidgetCenterState::serving:
            return "widget center on the session bus as " + busName;
        case WidgetCenterState::waiting:
            // The empty arm is spelled std::string() so that both arms have the same type; without
            // a known owner the sentence simply leaves the process out.
            return "widget center waiting: another host" +
                   (ownerPid ? " (process " + std::to_string(*ownerPid) + ")" : std::string()) +
                   " serves " + busName + "; this one takes over when it ends";
        case WidgetCenterState::off:
            // The fallback words stand in when no reason was given; the object does not use them.
            return "widget center off: " + reason.value_or("no session bus");
    }
    return {};
}

EventFields ReloadAsked::fields() const {
    return EventFields{{"caller", caller},
                       {"kind", orNull(kind)},
                       {"outcome", widgetcenter::reloadOutcomeNames.nameOf(outcome)},
                       {"request", orNull(request)},
                       {"until", dateOrNull(until)},
                       {"budgetLeft", budgetCount(budgetLeft)}};
}

std::string ReloadAsked::sentence() const {
    // No kind means every kind, so the sentence says so instead of leaving a gap.
    const std::string what = kind ? "a reload of " + *kind : "a reload of every kind";
    std::string told = caller + " asked for " + what;
    switch (outcome) {
        case widgetcenter::ReloadOutcome::requestSent:
            return told + ": request " + std::to_string(request.value_or(0)) + " sent";
        case widgetcenter::ReloadOutcome::joined:
            return told + ": joined request " + std::to_string(request.value_or(0)) +
                   ", already running";
        case widgetcenter::ReloadOutcome::deferred:
            // The moment is worded "later" when none is known.
            return told + ": deferred until " + (until ? isoWithMilliseconds(*until) : "later") +
                   " by the daily budget";
        case widgetcenter::ReloadOutcome::unknownKind:
            return told + ": the host shows no widget of that kind";
        // These two outcomes add no words, so the sentence ends after what was asked; the
        // outcome's name is still in the object. They are listed so that the switch covers them
        // without a default.
        case widgetcenter::ReloadOutcome::noWidgetHost:
        case widgetcenter::ReloadOutcome::failed:
            break;
    }
    return told;
}

}  // namespace host::events
