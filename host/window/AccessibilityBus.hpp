#pragma once
// Where the window's screen-reader support finds the accessibility bus, settled before GTK
// looks. GTK asks the session bus for its address, and warns on every start when there is no
// session bus to ask. Without one, the address can still come from the environment
// (AT_SPI_BUS_ADDRESS, which GTK reads first) or, on X11, from the root window's AT_SPI_BUS
// property, which the bus's launcher sets: the window passes that on; with neither there is no
// bus a screen reader could listen on, and GTK's accessibility is turned off, quietly. Call on
// the main thread once the display is open and before any widget is made.

#include <gdk/gdk.h>

#include <string>

namespace host {

/// What the window did about the accessibility bus.
enum class AccessibilityBus {
    /// The session bus or the environment names it: GTK finds it as usual.
    asUsual,
    /// No session bus, but the X display names it; passed on to GTK.
    fromDisplay,
    /// Nothing names one: GTK's accessibility is off.
    none,
};

/// Settles it for `display`, reaching the session bus as GTK would.
AccessibilityBus settleAccessibilityBus(GdkDisplay* display);

}  // namespace host
