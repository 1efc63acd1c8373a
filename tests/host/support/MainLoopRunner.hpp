#pragma once
// Runs the thread's default GLib main context until a condition holds or a deadline passes,
// for tests of the parts of the host that live on the main loop.

#include <glib.h>

#include <chrono>
#include <functional>

namespace testing_support {

/// Dispatches main-loop events until `done()` is true (checked after each one) or `timeout`
/// has passed; returns `done()`.
inline bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A timer bounds each wait, so a loop with nothing to do still looks at the deadline.
    const guint tick = g_timeout_add(
        10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    g_source_remove(tick);
    return done();
}

/// Dispatches main-loop events for `duration`, whatever happens.
inline void runMainLoopFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    runMainLoopUntil([deadline] { return std::chrono::steady_clock::now() >= deadline; }, duration);
}

}  // namespace testing_support
