#pragma once
// The widget center on the session bus, as the live host serves it to companion apps: the
// host owns the name com.quellin.route.WidgetCenter and answers com.quellin.route.WidgetCenter1
// (widgetcenter/com.quellin.route.WidgetCenter1.xml) at /com/quellin/route/WidgetCenter: a
// reload of a kind or of all, answered with what the host did, and the widgets on show. Calls
// are answered at once from the main loop; nothing waits on the extension. It tells how the
// bus stands as a "widgetCenter" event: serving; waiting, when another host owns the name,
// until that one lets go; or off, without a session bus, once. Use it from the main loop's
// thread only; it must not outlive the controller.

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>

#include "host/GLibHandles.hpp"
#include "host/HostController.hpp"
#include "host/SignalConnection.hpp"
#include "host/events/WidgetCenterEvents.hpp"

namespace host {

class WidgetCenter {
  public:
    /// Connects to the session bus without waiting for it, then asks for the name.
    explicit WidgetCenter(HostController& controller);
    /// Lets go of the name, so that apps hear that no host serves it.
    ~WidgetCenter();
    WidgetCenter(const WidgetCenter&) = delete;
    WidgetCenter& operator=(const WidgetCenter&) = delete;

  private:
    struct Bus;
    HostController& controller_;
    /// Cancelled as the center goes away, so that no reply of the bus reaches it after.
    GObjectPtr<GCancellable> cancellable_;
    std::unique_ptr<Bus> bus_;
    /// What the last "widgetCenter" event said.
    std::optional<events::WidgetCenterState> told_;

    static void onBusReady(GObject* source, GAsyncResult* result, gpointer self);
    void serveOn(GDBusConnection* connection);
    void nameAcquired();
    void nameLost();
    void tellOff(std::string reason);
    void tell(events::WidgetCenterState state, std::optional<int> ownerPid,
              std::optional<std::string> reason);
};

}  // namespace host
