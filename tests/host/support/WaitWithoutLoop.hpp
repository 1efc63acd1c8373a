#pragma once
// Waits for a condition on the calling thread without running any main loop, as a window that
// draws for seconds holds the host's loop up: for tests of what must happen however busy the
// loop is.

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

/// Checks `done()` every few milliseconds, sleeping between checks, until it is true or
/// `timeout` has passed; returns `done()`.
inline bool waitWithoutLoopUntil(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

}  // namespace testing_support
