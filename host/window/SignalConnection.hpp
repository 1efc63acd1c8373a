/*
 * Pairs the object subscribed to with the id of the subscription and ends the subscription in
 * reset, which the destructor and move assignment also use. A moved-from, reset or
 * default-constructed owner holds null and 0, and for it reset does nothing. The two classes
 * follow the same pattern and differ only in the library call that ends the subscription.
 */
#pragma once
// Move-only owners of a subscription to a GObject signal and to a D-Bus signal: the handler is
// disconnected exactly once, when the owner is reset or goes away. The object or connection
// subscribed to must outlive its owner here.

#include <gio/gio.h>

#include <utility>

namespace host {

class SignalConnection {
public:
    SignalConnection() = default;
    // Takes over an id the caller already got by connecting. It takes no reference on instance, so
    // holding this does not keep the object alive.
    SignalConnection(gpointer instance, gulong handler) : instance_(instance), handler_(handler) {}
    ~SignalConnection() { reset(); }
    // Emptying the source leaves one owner of the id; otherwise both destructors would disconnect
    // the same handler.
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::exchange(other.instance_, nullptr)), handler_(std::exchange(other.handler_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        // Without this test, moving an owner onto itself would disconnect its handler and lose it.
        if (this != &other) {
            // The handler held so far is disconnected before its id is overwritten, since nothing
            // else here remembers it.
            reset();
            instance_ = std::exchange(other.instance_, nullptr);
            handler_ = std::exchange(other.handler_, 0);
        }
        return *this;
    }
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;

    void reset() {
        // GObject handler ids are never 0 for a connected handler, so 0 can stand for none.
        // Clearing both fields afterwards makes a second call harmless.
        if (handler_ != 0 && instance_ != nullptr) g_signal_handler_disconnect(instance_, handler_);
        instance_ = nullptr;
        handler_ = 0;
    }

private:
    gpointer instance_ = nullptr;
    gulong handler_ = 0;
};

class BusSignalSubscription {
public:
    BusSignalSubscription() = default;
    // Adopts an id from g_dbus_connection_signal_subscribe and, like the class above, takes no
    // reference on the connection.
    BusSignalSubscription(GDBusConnection* connection, guint subscription)
        : connection_(connection), subscription_(subscription) {}
    ~BusSignalSubscription() { reset(); }
    BusSignalSubscription(BusSignalSubscription&& other) noexcept
        : connection_(std::exchange(other.connection_, nullptr)), subscription_(std::exchange(other.subscription_, 0)) {}
    BusSignalSubscription& operator=(BusSignalSubscription&& other) noexcept {
        if (this != &other) {
            // Ends the old subscription first, so that its callback does not stay registered with
            // no owner.
            reset();
            connection_ = std::exchange(other.connection_, nullptr);
            subscription_ = std::exchange(other.subscription_, 0);
        }
        return *this;
    }
    BusSignalSubscription(const BusSignalSubscription&) = delete;
    BusSignalSubscription& operator=(const BusSignalSubscription&) = delete;

    void reset() {
        // The id has meaning only on the connection that issued it, so the two are stored, moved
        // and cleared together.
        if (subscription_ != 0 && connection_ != nullptr) g_dbus_connection_signal_unsubscribe(connection_, subscription_);
        connection_ = nullptr;
        subscription_ = 0;
    }

private:
    GDBusConnection* connection_ = nullptr;
    guint subscription_ = 0;
};

}  // namespace host
