#pragma once
// The widget center on the session bus: whether the host serves it, and each reload a
// companion app asked for there, with the caller's bus name and what the host did.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"
#include "foundation/NameTable.hpp"
#include "host/events/EventGroup.hpp"
#include "widgetcenter/ReloadOutcome.hpp"

namespace host::events {

/// Serving: the host owns the widget center's name. Waiting: another host owns it, and this one
/// takes it over when that one lets go. Off: no session bus, or it went away.
enum class WidgetCenterState { serving, waiting, off };

inline constexpr foundation::NameTable<WidgetCenterState, 3> widgetCenterStateNames{{
    {WidgetCenterState::serving, "serving"},
    {WidgetCenterState::waiting, "waiting"},
    {WidgetCenterState::off, "off"},
}};

struct WidgetCenterChanged {
    static constexpr std::string_view name = "widgetCenter";
    WidgetCenterState state = WidgetCenterState::off;
    /// The host's own connection (":1.42"); nothing when off.
    std::optional<std::string> connection;
    /// While waiting: the process that owns the name, when the bus tells it.
    std::optional<int> ownerPid;
    /// When off: why.
    std::optional<std::string> reason;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

struct ReloadAsked {
    static constexpr std::string_view name = "reloadAsked";
    /// The unique bus name of the app that asked (":1.57").
    std::string caller;
    /// The kind it named; nothing: every kind.
    std::optional<std::string> kind;
    /// What the host did: requestSent, joined, deferred, or unknownKind when it refused.
    widgetcenter::ReloadOutcome outcome = widgetcenter::ReloadOutcome::requestSent;
    /// The request sent or joined.
    std::optional<int> request;
    /// When a deferred reload will be asked for.
    std::optional<foundation::Date> until;
    /// After the call; nothing: no budget.
    std::optional<int> budgetLeft;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

using WidgetCenterEvents = EventGroup<WidgetCenterChanged, ReloadAsked>;

}  // namespace host::events
