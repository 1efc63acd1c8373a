#pragma once
// A stand-in for the desktop's settings portal (org.freedesktop.portal.Desktop, interface
// org.freedesktop.portal.Settings) on a test's bus: it answers Read (and, from version 2 on,
// ReadOne) for the appearance's color-scheme and emits SettingChanged when a test changes it,
// as xdg-desktop-portal does. It serves from a thread of its own, so that a synchronous call
// from the test's thread gets its answer.

#include <gio/gio.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace testing_support {

class FakeSettingsPortal {
  public:
    /// Serves on the bus at `address` as a portal of `version`; `colorScheme` nothing: a portal
    /// that has no such setting.
    FakeSettingsPortal(const std::string& address, int version,
                       std::optional<std::uint32_t> colorScheme);
    ~FakeSettingsPortal();
    FakeSettingsPortal(const FakeSettingsPortal&) = delete;
    FakeSettingsPortal& operator=(const FakeSettingsPortal&) = delete;

    /// True once the portal owns its name on the bus.
    [[nodiscard]] bool isServing() const { return serving_; }
    /// Sets the color-scheme (or, for `settingsNamespace`/`key` of another setting, only
    /// signals that one) and emits SettingChanged.
    void change(const std::string& settingsNamespace, const std::string& key, std::uint32_t value);

  private:
    std::string address_;
    int version_;
    std::atomic<bool> hasColorScheme_;
    std::atomic<std::uint32_t> colorScheme_;
    std::atomic<bool> serving_{false};
    std::atomic<bool> failed_{false};
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    std::thread thread_;

    void serve();
    static void onMethodCall(GDBusConnection*, const char*, const char*, const char*,
                             const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer self);
};

}  // namespace testing_support
