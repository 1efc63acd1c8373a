#pragma once
// What the live host answers a companion app that asks the widget center for a reload: what it
// did (a request sent now, the running request joined, or the reload deferred by the budget),
// or why it did nothing. Plain values.

#include <optional>
#include <string>
#include <variant>

#include "foundation/Date.hpp"
#include "widgetcenter/ReloadOutcome.hpp"

namespace host {

struct AppReloadAnswer {
    widgetcenter::ReloadOutcome outcome = widgetcenter::ReloadOutcome::requestSent;
    /// The request sent or joined; nothing for a deferred reload.
    std::optional<int> request;
    /// When a deferred reload will be asked for, on the host's clock.
    std::optional<foundation::Date> until;
    /// Requests the budget still allows after the call; nothing: no budget.
    std::optional<int> budgetLeft;

    friend bool operator==(const AppReloadAnswer&, const AppReloadAnswer&) = default;
};

/// A kind of widget the host does not show.
struct UnknownKind {
    /// As asked, shortened when it is longer than any kind can be.
    std::string kind;
    /// The kind the host shows.
    std::string shownKind;
};

/// The host has stopped and asks the extension nothing more.
struct HostStopping {};

using AppReloadReply = std::variant<AppReloadAnswer, UnknownKind, HostStopping>;

}  // namespace host
