#pragma once
// What became of a reload a companion app asked the widget center for, by the names the live
// host and the app's library both use: the three a host answers (a request sent now, the
// running request joined, the reload deferred by the daily budget) and the three that end a
// call without a reload (no widget host, a kind the host does not show, a call that failed).
// Compile-time constants.

#include "foundation/NameTable.hpp"

namespace widgetcenter {

enum class ReloadOutcome {
    /// The host asked the extension for a new timeline now.
    requestSent,
    /// A request was already running; its answer serves this call too, and nothing more is
    /// spent of the budget.
    joined,
    /// The daily reload budget is spent; the host asks the extension once it allows it.
    deferred,
    /// No widget host serves the widget center (none runs, or there is no session bus): no
    /// widget is on show, so there is nothing to reload.
    noWidgetHost,
    /// The host shows no widget of the kind named.
    unknownKind,
    /// The host did not answer in time, or answered what this library cannot read.
    failed,
};

inline constexpr foundation::NameTable<ReloadOutcome, 6> reloadOutcomeNames{{
    {ReloadOutcome::requestSent, "requestSent"},
    {ReloadOutcome::joined, "joined"},
    {ReloadOutcome::deferred, "deferred"},
    {ReloadOutcome::noWidgetHost, "noWidgetHost"},
    {ReloadOutcome::unknownKind, "unknownKind"},
    {ReloadOutcome::failed, "failed"},
}};

}  // namespace widgetcenter
