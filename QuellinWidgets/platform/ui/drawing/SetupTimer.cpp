/*
 * Measures a step by the lifetime of an object: the constructor raises a per-thread depth, and the
 * destructor lowers it and adds the elapsed milliseconds to the caller's total only when no other
 * timer is still open on that thread.
 */
#include "QuellinWidgets/platform/ui/drawing/SetupTimer.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {
// Steps run inside other steps are already counted by the outer one.
thread_local int depth = 0;
}  // namespace

SetupTimer::SetupTimer(const char* step, double& total) : step_(step), total_(total) {
    ++depth;
}

SetupTimer::~SetupTimer() {
    if (--depth > 0) return;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    total_ += milliseconds;
    // Read once, when the first outermost step ends; later changes to the variable have no effect.
    static const bool tracing = [] {
        const char* value = std::getenv("QUELLIN_TRACE_TIMING");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    if (tracing) {
        std::fprintf(stderr, "quellin-widgets: font set-up: %s %.3f ms, total %.3f ms\n", step_,
                     milliseconds, total_);
    }
}

}  // namespace ui
