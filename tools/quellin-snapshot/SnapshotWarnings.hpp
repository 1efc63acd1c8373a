#pragma once
// Values a snapshot may hold, and the widget reads, that are almost surely an app's mistake: a
// report dated more than a day ahead (often a Unix time written where the document counts from
// 2001), progress outside 0 to 1, a negative remaining time, a route state or an appearance the
// widget gives no meaning to. The companion tool still writes such a snapshot, as the store
// does, and says what the widget will make of each. Pure functions.

#include <string>
#include <vector>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"
#include "foundation/Date.hpp"

namespace snapshot_tool {

/// One doubtful value: the member that holds it, and one line for people.
struct SnapshotWarning {
    std::string member;
    std::string message;
};

/// The route states and appearances the widget draws differently from its fallback: any other
/// route state is shown as "ready", any other appearance as "light".
inline constexpr const char* kRouteStates[] = {"ready", "running", "paused", "finished"};
inline constexpr const char* kAppearances[] = {"dark", "system", "light"};

/// The doubtful values of `snapshot`, in member order, judged at the moment `now`.
[[nodiscard]] std::vector<SnapshotWarning> doubtfulValues(const QuellinWidgetSnapshot& snapshot,
                                                          foundation::Date now);

}  // namespace snapshot_tool
