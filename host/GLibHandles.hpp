#pragma once
// Move-only owners of the GLib and GIO handles the host holds: a GObject reference dropped, an
// error freed, a main-loop source destroyed exactly once, and timers that call a C++ callable.
// Sources attach to the thread-default main context; use them on that context's thread only.

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace host {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

/// A main-loop source, destroyed when the owner is reset or goes away. Destroying a source
/// that already ended itself, or that is running its callback right now, is safe.
class MainLoopSource {
public:
    MainLoopSource() = default;
    /// Takes over the reference the caller holds.
    explicit MainLoopSource(GSource* source) : source_(source) {}
    ~MainLoopSource() { reset(); }
    MainLoopSource(MainLoopSource&& other) noexcept : source_(std::exchange(other.source_, nullptr)) {}
    MainLoopSource& operator=(MainLoopSource&& other) noexcept {
        if (this != &other) {
            reset();
            source_ = std::exchange(other.source_, nullptr);
        }
        return *this;
    }
    MainLoopSource(const MainLoopSource&) = delete;
    MainLoopSource& operator=(const MainLoopSource&) = delete;

    void reset() {
        if (GSource* source = std::exchange(source_, nullptr)) {
            g_source_destroy(source);
            g_source_unref(source);
        }
    }
    /// True while the source is attached and has not ended.
    [[nodiscard]] bool isActive() const { return source_ != nullptr && !g_source_is_destroyed(source_); }

private:
    GSource* source_ = nullptr;
};

/// Calls `callback` once `delay` has passed, and again after each further `delay` for as long
/// as it returns true.
[[nodiscard]] MainLoopSource addTimer(std::chrono::milliseconds delay, std::function<bool()> callback);
/// Calls `callback` once, from the main loop, as soon as it is idle.
[[nodiscard]] MainLoopSource addIdle(std::function<void()> callback);

}  // namespace host
