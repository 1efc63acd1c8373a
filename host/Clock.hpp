#pragma once
// The host's clock: real time, or a time-lapse that starts at a chosen moment and runs `speed`
// clock seconds per real second. A plain value: a linear map from real (system) time to clock
// time, so that a deadline on the clock converts to a real delay for a main-loop timer.

#include <chrono>

#include "foundation/Date.hpp"

namespace host {

class Clock {
  public:
    using RealTime = std::chrono::system_clock::time_point;

    /// Clock time is real time.
    [[nodiscard]] static Clock realTime();
    /// Clock time is `start` at the real moment `startReal` and runs `speed` times as fast
    /// (`speed` > 0).
    [[nodiscard]] static Clock timeLapse(foundation::Date start, double speed, RealTime startReal);

    /// The same clock started again at `real`: a time-lapse shows its start then; real time
    /// stays real time.
    [[nodiscard]] Clock startedAt(RealTime real) const;

    [[nodiscard]] foundation::Date timeAt(RealTime real) const;
    [[nodiscard]] foundation::Date now() const { return timeAt(std::chrono::system_clock::now()); }
    /// The real time from `real` until the clock shows `deadline`; zero when it already has.
    [[nodiscard]] std::chrono::nanoseconds realDelayUntil(foundation::Date deadline,
                                                          RealTime real) const;
    [[nodiscard]] double speed() const { return speed_; }
    [[nodiscard]] bool isRealTime() const { return isRealTime_; }

  private:
    foundation::Date startClock_;
    RealTime startReal_;
    double speed_ = 1;
    bool isRealTime_ = true;
};

/// The Date of a real (system) time.
[[nodiscard]] foundation::Date dateOf(Clock::RealTime real);

}  // namespace host
