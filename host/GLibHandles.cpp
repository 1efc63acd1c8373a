/*
 * Wraps C++ callables as GLib main-loop sources. Each function copies its callable to the heap and
 * hands GLib the pointer, a C trampoline that calls it and a deleter of the matching type, so the
 * callable lives as long as GLib needs it.
 */
#include "host/GLibHandles.hpp"

#include <glib-unix.h>

#include <algorithm>
#include <limits>

namespace host {

namespace {

gboolean callRepeating(gpointer userData) {
    return (*static_cast<std::function<bool()>*>(userData))() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean callOnce(gpointer userData) {
    (*static_cast<std::function<void()>*>(userData))();
    return G_SOURCE_REMOVE;
}

// The source of a descriptor calls back with three arguments, so it needs this signature even
// though it is registered through a cast to GSourceFunc.
gboolean callWhenReady(gint, GIOCondition, gpointer userData) {
    return callRepeating(userData);
}

template <typename Callable>
void deleteCallable(gpointer userData) {
    delete static_cast<Callable*>(userData);
}

MainLoopSource attach(GSource* source, GSourceFunc function, gpointer callable,
                      GDestroyNotify destroy) {
    // GLib keeps the callable until the source is destroyed and not dispatching, so a callback
    // may destroy its own source.
    g_source_set_callback(source, function, callable, destroy);
    g_source_attach(source, g_main_context_get_thread_default());
    // Attaching gave the context a reference of its own; the one from the source's creation passes
    // to the returned owner.
    return MainLoopSource(source);
}

}  // namespace

MainLoopSource addTimer(std::chrono::milliseconds delay, std::function<bool()> callback) {
    // A delay of -5 ms becomes 0 and is due at once; one too large for guint is capped instead of
    // wrapping to a short one.
    const auto milliseconds = static_cast<guint>(std::clamp<std::chrono::milliseconds::rep>(
        delay.count(), 0, std::numeric_limits<guint>::max()));
    return attach(g_timeout_source_new(milliseconds), callRepeating,
                  new std::function<bool()>(std::move(callback)),
                  deleteCallable<std::function<bool()>>);
}

MainLoopSource addDescriptorWatch(int fd, GIOCondition condition, std::function<bool()> callback) {
    return attach(g_unix_fd_source_new(fd, condition), G_SOURCE_FUNC(callWhenReady),
                  new std::function<bool()>(std::move(callback)),
                  deleteCallable<std::function<bool()>>);
}

MainLoopSource addIdle(std::function<void()> callback) {
    return attach(g_idle_source_new(), callOnce, new std::function<void()>(std::move(callback)),
                  deleteCallable<std::function<void()>>);
}

}  // namespace host
