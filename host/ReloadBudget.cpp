#include "host/ReloadBudget.hpp"

#include <algorithm>
#include <limits>

namespace host {

std::size_t ReloadBudget::spentWithin(foundation::Date now) const {
    // A request made at t counts until t + window, exclusive.
    const foundation::Date windowStart = now.addingTimeInterval(-kWindow);
    return static_cast<std::size_t>(
        std::count_if(spent_.begin(), spent_.end(),
                      [&](foundation::Date spent) { return spent > windowStart && spent <= now; }));
}

std::optional<int> ReloadBudget::left(foundation::Date now) const {
    if (!limit_) return std::nullopt;
    return std::max(0, *limit_ - static_cast<int>(spentWithin(now)));
}

foundation::Date ReloadBudget::availableAt(foundation::Date now) const {
    if (!limit_ || static_cast<int>(spentWithin(now)) < *limit_) return now;
    if (*limit_ <= 0) return foundation::Date{std::numeric_limits<double>::infinity()};
    // Over budget: the window must lose enough of its oldest requests to leave room for one.
    std::deque<foundation::Date> inWindow;
    const foundation::Date windowStart = now.addingTimeInterval(-kWindow);
    for (const foundation::Date spent : spent_) {
        if (spent > windowStart && spent <= now) inWindow.push_back(spent);
    }
    std::sort(inWindow.begin(), inWindow.end());
    const std::size_t mustLeave = inWindow.size() - static_cast<std::size_t>(*limit_) + 1;
    return inWindow[mustLeave - 1].addingTimeInterval(kWindow);
}

void ReloadBudget::spend(foundation::Date now) {
    spent_.push_back(now);
    // Forget what can no longer count; a clock never runs backwards by a day.
    const foundation::Date windowStart = now.addingTimeInterval(-kWindow);
    while (!spent_.empty() && spent_.front() <= windowStart) spent_.pop_front();
}

}  // namespace host
