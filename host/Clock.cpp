/*
 * Maps system time to the host's clock and back to real delays. Real time converts directly
 * through dateOf; a time-lapse adds the scaled real time since its start.
 */
#include "host/Clock.hpp"

#include <cmath>

namespace host {

foundation::Date dateOf(Clock::RealTime real) {
    // Integer ticks first, as Date::now does, so the fraction keeps the clock's resolution.
    using namespace std::chrono;
    constexpr sys_seconds referenceDate{
        seconds{static_cast<long long>(foundation::kTimeIntervalBetween1970AndReferenceDate)}};
    return foundation::Date{duration<double>(real - referenceDate).count()};
}

Clock Clock::realTime() {
    Clock clock;
    clock.startReal_ = RealTime{};
    clock.startClock_ = dateOf(clock.startReal_);
    return clock;
}

Clock Clock::timeLapse(foundation::Date start, double speed, RealTime startReal) {
    Clock clock;
    clock.startClock_ = start;
    clock.startReal_ = startReal;
    clock.speed_ = speed;
    clock.isRealTime_ = false;
    return clock;
}

Clock Clock::startedAt(RealTime real) const {
    if (isRealTime_) return *this;
    return timeLapse(startClock_, speed_, real);
}

// At speed 60, two real seconds after the start show the start plus 120 seconds.
foundation::Date Clock::timeAt(RealTime real) const {
    if (isRealTime_) return dateOf(real);
    const double realSeconds = std::chrono::duration<double>(real - startReal_).count();
    return startClock_.addingTimeInterval(realSeconds * speed_);
}

std::chrono::nanoseconds Clock::realDelayUntil(foundation::Date deadline, RealTime real) const {
    const double clockSeconds = deadline.timeIntervalSince(timeAt(real));
    // Written as a negation so that a NaN difference also gives zero.
    if (!(clockSeconds > 0)) return std::chrono::nanoseconds::zero();
    // Round up, so a timer set for the delay never fires before the clock reaches the deadline.
    const double realNanoseconds = std::ceil(clockSeconds / speed_ * 1e9);
    // Half the largest count, about 146 years, keeps the cast in range for far deadlines or very
    // slow clocks.
    constexpr double longest = static_cast<double>(std::chrono::nanoseconds::max().count() / 2);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::min(realNanoseconds, longest)));
}

}  // namespace host
