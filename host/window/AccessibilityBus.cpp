#include "host/window/AccessibilityBus.hpp"

#include <gio/gio.h>

#include <cstdlib>
#include <optional>

#include "foundation/UniqueHandle.hpp"
#include "host/GLibHandles.hpp"

#ifdef QUELLIN_WINDOW_WITH_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#endif

namespace host {

namespace {

bool sessionBusReachable() {
    // The same call GTK makes, so the answer is the one GTK would get; a connection made here
    // is the process's shared one, which GTK and the widget center then use.
    GError* rawError = nullptr;
    const GObjectPtr<GDBusConnection> connection(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &rawError));
    const GErrorPtr error(rawError);
    return connection != nullptr;
}

/// The address the X root window's AT_SPI_BUS property holds, if the display is X11 and has one.
std::optional<std::string> addressFromDisplay(GdkDisplay* display) {
#ifdef QUELLIN_WINDOW_WITH_X11
    if (!GDK_IS_X11_DISPLAY(display)) return std::nullopt;
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* rawData = nullptr;
    gdk_x11_display_error_trap_push(display);
    const int status =
        XGetWindowProperty(xdisplay, DefaultRootWindow(xdisplay),
                           gdk_x11_get_xatom_by_name_for_display(display, "AT_SPI_BUS"), 0, 4096,
                           False, XA_STRING, &type, &format, &items, &after, &rawData);
    gdk_x11_display_error_trap_pop_ignored(display);
    const foundation::UniqueHandle<unsigned char, XFree> data(rawData);
    if (status != Success || !data || format != 8 || items == 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data.get()), items);
#else
    (void)display;
    return std::nullopt;
#endif
}

}  // namespace

AccessibilityBus settleAccessibilityBus(GdkDisplay* display) {
    const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
    if ((given != nullptr && *given != '\0') || sessionBusReachable())
        return AccessibilityBus::asUsual;
    // GTK reads both variables when it makes its first widget's accessible context, after
    // this; nothing else in the process reads the environment meanwhile.
    if (const std::optional<std::string> address = addressFromDisplay(display)) {
        ::setenv("AT_SPI_BUS_ADDRESS", address->c_str(), 1);
        return AccessibilityBus::fromDisplay;
    }
    ::setenv("GTK_A11Y", "none", 1);
    return AccessibilityBus::none;
}

}  // namespace host
