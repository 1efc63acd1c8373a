#pragma once
// The desktop's light or dark preference, and a watch that reports its changes. GTK 4.8 reads
// none of the places a Linux desktop keeps it, so the watch asks them itself, in the order a
// desktop application does: the settings portal (org.freedesktop.appearance color-scheme) on
// the session bus, else GNOME's GSettings key, else GtkSettings' dark-theme preference. Lives
// on the GLib main loop; use it from that loop's thread only.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "contract/ColorScheme.hpp"
#include "host/ColorSchemePreference.hpp"
#include "host/GLibHandles.hpp"
#include "host/SignalConnection.hpp"

namespace host {

struct DesktopColorScheme {
    ColorSchemeSource source = ColorSchemeSource::none;
    ColorSchemePreference preference = ColorSchemePreference::noPreference;

    /// Dark when the desktop prefers dark; light otherwise, as desktops read no preference.
    [[nodiscard]] contract::ColorScheme scheme() const;
    friend bool operator==(const DesktopColorScheme&, const DesktopColorScheme&) = default;
};

/// The portal's value: a uint32 (0 no preference, 1 dark, 2 light), possibly inside one or more
/// variants (its older Read method wraps it twice). Nothing for any other value.
[[nodiscard]] std::optional<ColorSchemePreference> preferenceFromPortal(GVariant* value);
/// GNOME's `color-scheme` key: "default", "prefer-dark" or "prefer-light".
[[nodiscard]] std::optional<ColorSchemePreference> preferenceFromGSettings(std::string_view value);

class ColorSchemeWatch {
  public:
    using ChangeHandler = std::function<void(const DesktopColorScheme&)>;

    /// Reads the preference now and watches its source. `sessionBus` is where the portal is
    /// looked for (nothing: no portal); `gtkSettings` is the last resort (nothing: light), and
    /// must outlive the watch.
    ColorSchemeWatch(GDBusConnection* sessionBus, GtkSettings* gtkSettings, ChangeHandler onChange);
    /// The watch of this desktop: its session bus when there is one, and GTK's settings.
    [[nodiscard]] static std::unique_ptr<ColorSchemeWatch> forDesktop(ChangeHandler onChange);
    ColorSchemeWatch(const ColorSchemeWatch&) = delete;
    ColorSchemeWatch& operator=(const ColorSchemeWatch&) = delete;

    [[nodiscard]] const DesktopColorScheme& current() const { return current_; }

  private:
    GObjectPtr<GDBusProxy> portal_;
    GObjectPtr<GSettings> gsettings_;
    GtkSettings* gtkSettings_ = nullptr;
    SignalConnection changed_;
    DesktopColorScheme current_;
    ChangeHandler onChange_;

    bool watchPortal(GDBusConnection* bus);
    bool watchGSettings();
    bool watchGtkSettings();
    void update(ColorSchemePreference preference);

    static void onPortalSignal(GDBusProxy*, const char* sender, const char* signal,
                               GVariant* parameters, gpointer);
    static void onGSettingsChanged(GSettings*, const char*, gpointer);
    static void onGtkSettingsChanged(GObject*, GParamSpec*, gpointer);
};

}  // namespace host
