/*
 * Puts an object on the session bus and turns its method calls into questions to the controller.
 * The constructor starts an asynchronous connection; onBusReady passes it to serveOn, which builds
 * bus_, connects the handlers, exports the object and asks for the name, in that order. Reload
 * calls go through reloadAsked and answerReload, while the configurations call reads the
 * controller's state directly. Name and connection callbacks end in tell, which records the state
 * in told_ and passes an event to the controller. Callbacks carry a raw `this`, so cancellable_
 * has to stop the replies that come late.
 */
#include "host/WidgetCenter.hpp"

#include <optional>
#include <string>
#include <variant>

#include "WidgetCenterBus.h"
#include "foundation/Overloaded.hpp"
#include "host/WidgetsOnShow.hpp"
#include "host/events/WidgetCenterEvents.hpp"
#include "widgetcenter/WidgetCenterProtocol.hpp"

namespace host {

namespace {

using events::WidgetCenterState;

// The format boxes the value in a variant, and the builder takes over a floating value, so callers
// pass fresh g_variant_new results and free nothing. The builder may also be a list with a nested
// dictionary open in it.
void addEntry(GVariantBuilder& dictionary, const char* key, GVariant* value) {
    g_variant_builder_add(&dictionary, "{sv}", key, value);
}

/// A name from one of the contract's tables, as a bus string.
GVariant* nameVariant(std::string_view name) {
    // A string_view need not end in a null byte, so the bytes are copied with one added; the
    // variant then owns the copy.
    return g_variant_new_take_string(g_strndup(name.data(), name.size()));
}

// Only the outcome is in every answer. The optional fields are left out when unset, since a{sv}
// has no null, so a reader must check for a key before using it. The result is floating and is
// taken over by the completion in answerReload.
GVariant* answerDictionary(const AppReloadAnswer& answer) {
    namespace key = widgetcenter::answer_key;
    GVariantBuilder dictionary;
    g_variant_builder_init(&dictionary, G_VARIANT_TYPE_VARDICT);
    const std::string outcome(widgetcenter::reloadOutcomeNames.nameOf(answer.outcome));
    addEntry(dictionary, key::kOutcome, g_variant_new_string(outcome.c_str()));
    if (answer.request)
        addEntry(dictionary, key::kRequest,
                 g_variant_new_uint32(static_cast<guint32>(*answer.request)));
    if (answer.until)
        addEntry(dictionary, key::kUntil,
                 g_variant_new_double(answer.until->timeIntervalSinceReferenceDate));
    // Tests whether a count is present, so a budget of 0 is still sent.
    if (answer.budgetLeft)
        addEntry(dictionary, key::kBudgetLeft, g_variant_new_int32(*answer.budgetLeft));
    return g_variant_builder_end(&dictionary);
}

GVariant* configurationsList(const std::vector<WidgetOnShow>& widgets) {
    namespace key = widgetcenter::configuration_key;
    GVariantBuilder list;
    // The full type is given up front, so an empty `widgets` still ends as a valid empty list;
    // GLib could not infer the element type from no elements.
    g_variant_builder_init(&list, G_VARIANT_TYPE("aa{sv}"));
    for (const WidgetOnShow& widget : widgets) {
        // The addEntry calls below write into this inner dictionary through the same builder until
        // the matching close, which must come before the next widget is opened.
        g_variant_builder_open(&list, G_VARIANT_TYPE_VARDICT);
        addEntry(list, key::kKind, g_variant_new_string(widget.kind.c_str()));
        addEntry(list, key::kFamily,
                 nameVariant(contract::widgetFamilyNames.nameOf(widget.family)));
        addEntry(list, key::kScheme, nameVariant(contract::colorSchemeNames.nameOf(widget.scheme)));
        addEntry(list, key::kTextSize,
                 nameVariant(contract::dynamicTypeSizeNames.nameOf(widget.textSize)));
        addEntry(list, key::kRequest, g_variant_new_uint32(static_cast<guint32>(widget.request)));
        addEntry(list, key::kEntry, g_variant_new_uint32(static_cast<guint32>(widget.entry)));
        addEntry(list, key::kEntryDate,
                 g_variant_new_double(widget.entryDate.timeIntervalSinceReferenceDate));
        g_variant_builder_close(&list);
    }
    return g_variant_builder_end(&list);
}

/// Answers a reload call with what the controller said: a dictionary, or an error that names
/// why nothing happened. `complete` is the generated completion of the method called.
template <typename Complete>
void answerReload(QuellinBusWidgetCenter1* object, GDBusMethodInvocation* invocation,
                  const AppReloadReply& reply, Complete complete) {
    // Each alternative finishes the invocation exactly once, by the completion or by an error.
    // Both take the invocation over, so nothing may use it afterwards. A reply type that no
    // handler here accepts fails to compile.
    std::visit(foundation::Overloaded{
                   [&](const AppReloadAnswer& answer) {
                       complete(object, invocation, answerDictionary(answer));
                   },
                   [&](const UnknownKind& unknown) {
                       // Asked for "Clock" while "Route" is shown, this reads: no widget of kind
                       // "Clock" is on show: this host shows "Route".
                       const std::string message = "no widget of kind \"" + unknown.kind +
                                                   "\" is on show: this host shows \"" +
                                                   unknown.shownKind + "\"";
                       g_dbus_method_invocation_return_dbus_error(
                           invocation, widgetcenter::kUnknownKindError, message.c_str());
                   },
                   [&](const HostStopping&) {
                       g_dbus_method_invocation_return_dbus_error(
                           invocation, widgetcenter::kHostStoppingError,
                           "the widget host is stopping and asks for no more timelines");
                   }},
               reply);
}

// The caller's unique bus name, such as ":1.42". GLib gives null when the message names no sender,
// and a std::string cannot be built from null, so that becomes empty.
std::string callerOf(GDBusMethodInvocation* invocation) {
    const char* sender = g_dbus_method_invocation_get_sender(invocation);
    return sender != nullptr ? sender : "";
}

}  // namespace

/// What exists only while the host is on the bus: the connection, the exported interface and
/// the name asked for, given up in the reverse order.
struct WidgetCenter::Bus {
    GObjectPtr<GDBusConnection> connection;
    GObjectPtr<QuellinBusWidgetCenter1> skeleton{quellin_bus_widget_center1_skeleton_new()};
    guint nameOwner = 0;
    SignalConnection closed, reloadTimelines, reloadAllTimelines, getCurrentConfigurations;

    // The name goes before the object, so that it is never owned with nothing behind it. The
    // members follow in reverse order: the signal connections first, while the skeleton and the
    // bus connection they refer to still exist.
    ~Bus() {
        if (nameOwner != 0) g_bus_unown_name(nameOwner);
        g_dbus_interface_skeleton_unexport(G_DBUS_INTERFACE_SKELETON(skeleton.get()));
    }
};

// g_bus_get returns at once and onBusReady runs later from the main loop; until then bus_ is empty
// and told_ is unset.
WidgetCenter::WidgetCenter(HostController& controller)
    : controller_(controller), cancellable_(g_cancellable_new()) {
    g_bus_get(G_BUS_TYPE_SESSION, cancellable_.get(), &WidgetCenter::onBusReady, this);
}

// Defined here, where Bus is complete, because unique_ptr needs that to delete it. The cancel
// comes first; bus_ is destroyed after this body, which gives up the name.
WidgetCenter::~WidgetCenter() {
    g_cancellable_cancel(cancellable_.get());
}

void WidgetCenter::onBusReady(GObject*, GAsyncResult* result, gpointer self) {
    GError* rawError = nullptr;
    GDBusConnection* connection = g_bus_get_finish(result, &rawError);
    const GErrorPtr error(rawError);
    // Cancelled: the center is gone, and `self` with it.
    if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto* center = static_cast<WidgetCenter*>(self);
    if (connection == nullptr) {
        center->tellOff(std::string("no session bus: ") +
                        (error ? error->message : "the bus cannot be reached"));
        return;
    }
    center->serveOn(connection);
}

// Takes over the caller's reference to `connection`. The handlers are connected before the export
// and the name is asked for last, so an app that sees the name finds an object that already
// answers.
void WidgetCenter::serveOn(GDBusConnection* connection) {
    bus_ = std::make_unique<Bus>();
    bus_->connection.reset(connection);
    // The bus going away ends the widget center, never the host.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    bus_->closed = SignalConnection(
        connection,
        g_signal_connect(connection, "closed",
                         G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer self) {
                             static_cast<WidgetCenter*>(self)->tellOff("the session bus closed");
                         }),
                         this));

    QuellinBusWidgetCenter1* skeleton = bus_->skeleton.get();
    bus_->reloadTimelines = SignalConnection(
        skeleton,
        g_signal_connect(
            skeleton, "handle-reload-timelines",
            G_CALLBACK(+[](QuellinBusWidgetCenter1* object, GDBusMethodInvocation* invocation,
                           const gchar* kind, gpointer self) -> gboolean {
                auto* center = static_cast<WidgetCenter*>(self);
                // The reply callback captures this handler's parameters by reference, so it may
                // run only before reloadAsked returns; kept for later, it would hold dangling
                // references.
                center->controller_.reloadAsked(
                    std::string(kind), callerOf(invocation), [&](const AppReloadReply& reply) {
                        answerReload(object, invocation, reply,
                                     quellin_bus_widget_center1_complete_reload_timelines);
                    });
                // TRUE marks the call as handled. After FALSE the generated skeleton would send
                // its own unknown-method error.
                return TRUE;
            }),
            this));
    bus_->reloadAllTimelines = SignalConnection(
        skeleton, g_signal_connect(
                      skeleton, "handle-reload-all-timelines",
                      G_CALLBACK(+[](QuellinBusWidgetCenter1* object,
                                     GDBusMethodInvocation* invocation, gpointer self) -> gboolean {
                          auto* center = static_cast<WidgetCenter*>(self);
                          // No kind means all kinds. The answer takes the same path as for a
                          // single kind and differs only in the completion.
                          center->controller_.reloadAsked(
                              std::nullopt, callerOf(invocation), [&](const AppReloadReply& reply) {
                                  answerReload(
                                      object, invocation, reply,
                                      quellin_bus_widget_center1_complete_reload_all_timelines);
                              });
                          return TRUE;
                      }),
                      this));
    bus_->getCurrentConfigurations = SignalConnection(
        skeleton, g_signal_connect(
                      skeleton, "handle-get-current-configurations",
                      G_CALLBACK(+[](QuellinBusWidgetCenter1* object,
                                     GDBusMethodInvocation* invocation, gpointer self) -> gboolean {
                          auto* center = static_cast<WidgetCenter*>(self);
                          quellin_bus_widget_center1_complete_get_current_configurations(
                              object, invocation,
                              configurationsList(widgetsOnShow(center->controller_.state())));
                          return TRUE;
                      }),
                      this));

    GError* rawError = nullptr;
    if (!g_dbus_interface_skeleton_export(G_DBUS_INTERFACE_SKELETON(skeleton), connection,
                                          widgetcenter::kObjectPath, &rawError)) {
        const GErrorPtr error(rawError);
        bus_.reset();
        tellOff(std::string("cannot serve ") + widgetcenter::kObjectPath + ": " + error->message);
        return;
    }
    // In the queue, not in another host's place: the first host keeps the name until it ends,
    // and the bus hands it to the next one waiting then.
    bus_->nameOwner = g_bus_own_name_on_connection(
        connection, widgetcenter::kBusName, G_BUS_NAME_OWNER_FLAGS_NONE,
        +[](GDBusConnection*, const gchar*, gpointer self) {
            static_cast<WidgetCenter*>(self)->nameAcquired();
        },
        +[](GDBusConnection*, const gchar*, gpointer self) {
            static_cast<WidgetCenter*>(self)->nameLost();
        },
        this, nullptr);
}

void WidgetCenter::nameAcquired() {
    tell(WidgetCenterState::serving, std::nullopt, std::nullopt);
}

// GLib reports a lost name both when another process owns it and when the connection closes, so
// the connection is checked first to tell the two apart.
void WidgetCenter::nameLost() {
    if (!bus_ || g_dbus_connection_is_closed(bus_->connection.get())) {
        tellOff("the session bus closed");
        return;
    }
    // Another host owns the name; the bus says which process, for people to find it.
    g_dbus_connection_call(
        bus_->connection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "GetConnectionUnixProcessID",
        g_variant_new("(s)", widgetcenter::kBusName), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        -1, cancellable_.get(),
        +[](GObject* source, GAsyncResult* result, gpointer self) {
            GError* rawError = nullptr;
            const GVariantPtr reply(
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &rawError));
            const GErrorPtr error(rawError);
            if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            std::optional<int> pid;
            // A failed query leaves `pid` empty, and waiting is still told, only without a
            // process; this happens when the owner quits before the bus looks it up.
            if (reply) {
                guint32 number = 0;
                g_variant_get(reply.get(), "(u)", &number);
                pid = static_cast<int>(number);
            }
            // The name may have come, or the bus gone, while the bus was asked.
            auto* center = static_cast<WidgetCenter*>(self);
            // If nameAcquired ran while the query was under way, told_ is serving and a late
            // waiting would wrongly replace it. An unset told_ passes, as when the first request
            // for the name is refused.
            if (center->told_ && *center->told_ != WidgetCenterState::waiting) return;
            center->tell(WidgetCenterState::waiting, pid, std::nullopt);
        },
        this);
}

void WidgetCenter::tellOff(std::string reason) {
    tell(WidgetCenterState::off, std::nullopt, std::move(reason));
}

// The one place that writes told_ and sends the event. Only off is held back when repeated;
// serving and waiting are sent each time.
void WidgetCenter::tell(WidgetCenterState state, std::optional<int> ownerPid,
                        std::optional<std::string> reason) {
    // Off is said once: a bus that closes also takes the name away.
    if (told_ && *told_ == state && state == WidgetCenterState::off) return;
    told_ = state;
    std::optional<std::string> connection;
    // Off reports no connection, even when bus_ still exists after the bus has closed.
    if (state != WidgetCenterState::off && bus_) {
        if (const char* unique = g_dbus_connection_get_unique_name(bus_->connection.get()))
            connection = unique;
    }
    controller_.tell(events::WidgetCenterChanged{state, connection, ownerPid, std::move(reason)});
}

}  // namespace host
