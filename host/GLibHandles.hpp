#pragma once
// Move-only owners of the GLib and GIO handles the host holds: a GObject reference dropped, an
// error, a string or a buffer freed, a main-loop source destroyed exactly once, and timers that
// call a C++ callable. Sources attach to the thread-default main context; use them on that
// context's thread only.

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "foundation/UniqueHandle.hpp"

namespace host {

template <typename T>
using GObjectPtr = foundation::UniqueHandle<T, g_object_unref>;
using GErrorPtr = foundation::UniqueHandle<GError, g_error_free>;
/// A string or block that GLib hands over with g_free as its release.
template <typename T = gchar>
using GMallocPtr = foundation::UniqueHandle<T, g_free>;
using GBytesPtr = foundation::UniqueHandle<GBytes, g_bytes_unref>;
using GVariantPtr = foundation::UniqueHandle<GVariant, g_variant_unref>;
using GMainLoopPtr = foundation::UniqueHandle<GMainLoop, g_main_loop_unref>;
using GTimeZonePtr = foundation::UniqueHandle<GTimeZone, g_time_zone_unref>;
using GDateTimePtr = foundation::UniqueHandle<GDateTime, g_date_time_unref>;
using GSettingsSchemaPtr = foundation::UniqueHandle<GSettingsSchema, g_settings_schema_unref>;

/// A main-loop source, destroyed when the owner is reset or goes away. Destroying a source
/// that already ended itself, or that is running its callback right now, is safe.
class MainLoopSource {
  public:
    MainLoopSource() = default;
    /// Takes over the reference the caller holds.
    explicit MainLoopSource(GSource* source) : source_(source) {}
    ~MainLoopSource() { reset(); }
    MainLoopSource(MainLoopSource&& other) noexcept
        : source_(std::exchange(other.source_, nullptr)) {}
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
    [[nodiscard]] bool isActive() const {
        return source_ != nullptr && !g_source_is_destroyed(source_);
    }

  private:
    GSource* source_ = nullptr;
};

/// Calls `callback` once `delay` has passed, and again after each further `delay` for as long
/// as it returns true.
[[nodiscard]] MainLoopSource addTimer(std::chrono::milliseconds delay,
                                      std::function<bool()> callback);
/// Calls `callback` once, from the main loop, as soon as it is idle.
[[nodiscard]] MainLoopSource addIdle(std::function<void()> callback);
/// Calls `callback` whenever the file descriptor `fd` meets `condition` (or has an error or
/// hang-up), for as long as it returns true.
[[nodiscard]] MainLoopSource addDescriptorWatch(int fd, GIOCondition condition,
                                                std::function<bool()> callback);

}  // namespace host
