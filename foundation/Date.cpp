#include "foundation/Date.hpp"

#include <atomic>
#include <chrono>

#include "foundation/PinnedClock.hpp"

namespace foundation {
namespace {

// The pinned moment is written once, before any reader, and published by the flag: a reader
// that sees the flag set also sees the moment (release/acquire).
std::atomic<double> pinnedMoment{0.0};
std::atomic<bool> isPinned{false};

}  // namespace

Date Date::now() {
    if (isPinned.load(std::memory_order_acquire)) {
        return Date{pinnedMoment.load(std::memory_order_relaxed)};
    }
    // Subtract in integer ticks before converting, so the fraction keeps the clock's resolution
    // instead of losing bits to the 1970-based magnitude.
    using namespace std::chrono;
    constexpr sys_seconds referenceDate{
        seconds{static_cast<long long>(kTimeIntervalBetween1970AndReferenceDate)}};
    return Date{duration<double>(system_clock::now() - referenceDate).count()};
}

const Date& Date::distantPast() {
    static const Date value{-63114076800.0};
    return value;
}

void pinNow(Date moment) {
    pinnedMoment.store(moment.timeIntervalSinceReferenceDate, std::memory_order_relaxed);
    isPinned.store(true, std::memory_order_release);
}

void unpinNow() {
    isPinned.store(false, std::memory_order_release);
}

}  // namespace foundation
