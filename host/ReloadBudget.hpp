#pragma once
// The daily reload budget the platform puts on a widget: at most `limit` requests in any 24
// clock hours, counted in a sliding window. A request over budget waits until the oldest one
// in the window leaves it. Pure value logic; times are the host clock's.

#include <deque>
#include <optional>

#include "foundation/Date.hpp"

namespace host {

class ReloadBudget {
  public:
    /// The length of the window, in clock seconds.
    static constexpr double kWindow = 24 * 60 * 60;

    /// Nothing: no limit. A limit below 1 allows no request at all.
    explicit ReloadBudget(std::optional<int> limit) : limit_(limit) {}

    [[nodiscard]] const std::optional<int>& limit() const { return limit_; }
    /// Requests still allowed at `now`; nothing when there is no limit.
    [[nodiscard]] std::optional<int> left(foundation::Date now) const;
    /// The first moment at or after `now` when one more request is allowed.
    [[nodiscard]] foundation::Date availableAt(foundation::Date now) const;
    /// Counts a request made at `now`.
    void spend(foundation::Date now);

  private:
    std::optional<int> limit_;
    /// Times of the requests that may still be inside the window, oldest first.
    std::deque<foundation::Date> spent_;

    [[nodiscard]] std::size_t spentWithin(foundation::Date now) const;
};

}  // namespace host
