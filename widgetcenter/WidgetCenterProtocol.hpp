#pragma once
// What the live host and the apps' library say to each other on the session bus, beside the
// interface's XML: the bus name, object and interface, the errors a call can end with and the
// keys of the answers' dictionaries; a reload's outcome goes by its name in `ReloadOutcome`.
// Both sides include this one header, so a name is spelt once. Compile-time constants.

#include "widgetcenter/ReloadOutcome.hpp"

namespace widgetcenter {

/// The well-known name the host owns while it serves the widget center.
inline constexpr const char* kBusName = "com.quellin.route.WidgetCenter";
inline constexpr const char* kObjectPath = "/com/quellin/route/WidgetCenter";
/// The interface, with its version in its name.
inline constexpr const char* kInterfaceName = "com.quellin.route.WidgetCenter1";
/// A reload of a kind of widget the host does not show.
inline constexpr const char* kUnknownKindError =
    "com.quellin.route.WidgetCenter1.Error.UnknownKind";
/// A call that reached a host on its way out, which asks the extension nothing more.
inline constexpr const char* kHostStoppingError =
    "com.quellin.route.WidgetCenter1.Error.HostStopping";

/// The keys of a reload's answer (a{sv}).
namespace answer_key {
inline constexpr const char* kOutcome = "outcome";        // s
inline constexpr const char* kRequest = "request";        // u
inline constexpr const char* kUntil = "until";            // d, seconds since 2001-01-01
inline constexpr const char* kBudgetLeft = "budgetLeft";  // i
}  // namespace answer_key

/// The keys of one widget on show in the list of current configurations (a{sv}).
namespace configuration_key {
inline constexpr const char* kKind = "kind";            // s
inline constexpr const char* kFamily = "family";        // s
inline constexpr const char* kScheme = "scheme";        // s
inline constexpr const char* kTextSize = "textSize";    // s
inline constexpr const char* kRequest = "request";      // u
inline constexpr const char* kEntry = "entry";          // u
inline constexpr const char* kEntryDate = "entryDate";  // d, seconds since 2001-01-01
}  // namespace configuration_key

}  // namespace widgetcenter
