/*
 * Answers the desktop portal's colour-scheme setting on a given bus, from a thread with its own
 * GLib main loop, so that a program under test can read the setting and be told of changes. The
 * constructor starts the thread and waits until it serves or has failed. From then on, method
 * calls are answered on that thread, while change() stores a new value and sends the signal from
 * the caller's thread. The destructor ends the loop, and the thread then takes its object and
 * connection off the bus.
 */
#include "support/FakeSettingsPortal.hpp"

#include <chrono>
#include <string_view>

namespace testing_support {

namespace {

constexpr const char* kName = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";
// ReadOne is listed whatever the version; onMethodCall is what refuses it for versions below 2.
constexpr const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

}  // namespace

// Without a colour scheme the stored value is 0, but it is not handed out: a separate flag makes
// reads fail until change() sets one.
FakeSettingsPortal::FakeSettingsPortal(const std::string& address, int version,
                                       std::optional<std::uint32_t> colorScheme)
    : address_(address),
      version_(version),
      hasColorScheme_(colorScheme.has_value()),
      colorScheme_(colorScheme.value_or(0)) {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this] { serve(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends on success, on failure or after ten seconds, so a bus that does not answer cannot hold
    // the test here forever.
    while (!serving_ && !failed_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The thread must have ended before the loop and its context are released, because serve() uses
// both up to its last line.
FakeSettingsPortal::~FakeSettingsPortal() {
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void FakeSettingsPortal::serve() {
    // GDBus delivers method calls to the context that is the thread's default at registration, so
    // this has to come before the object is registered.
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    // A connection of its own rather than GLib's shared one, so closing it affects nothing else in
    // the test process.
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    guint registration = 0;
    if (connection_ != nullptr) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable{onMethodCall, nullptr, nullptr, {}};
        registration = g_dbus_connection_register_object(connection_, kPath, node->interfaces[0],
                                                         &vtable, this, nullptr, nullptr);
        // The registration keeps its own reference to the interface description, so the parsed
        // node can go.
        g_dbus_node_info_unref(node);
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", kName, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
            nullptr, nullptr);
        if (reply != nullptr) {
            g_variant_unref(reply);
            // Set only once the object is registered and the name request was answered, so a
            // client started after the constructor finds both.
            serving_ = true;
        }
    }
    if (error != nullptr) g_error_free(error);
    if (!serving_) failed_ = true;
    if (serving_) g_main_loop_run(loop_);
    // Reached after the loop ends and also after a failed start, hence the checks of what was
    // actually set up.
    if (connection_ != nullptr) {
        if (registration != 0) g_dbus_connection_unregister_object(connection_, registration);
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    g_main_context_pop_thread_default(context_);
}

void FakeSettingsPortal::change(const std::string& settingsNamespace, const std::string& key,
                                std::uint32_t value) {
    // Other keys are announced but not stored, so a later read of them still answers not found.
    if (settingsNamespace == "org.freedesktop.appearance" && key == "color-scheme") {
        colorScheme_ = value;
        hasColorScheme_ = true;
    }
    g_dbus_connection_emit_signal(
        connection_, nullptr, kPath, kInterface, "SettingChanged",
        g_variant_new("(ssv)", settingsNamespace.c_str(), key.c_str(), g_variant_new_uint32(value)),
        nullptr);
    // Sends the queued signal out before returning, so the caller need not wait for it to leave
    // this process.
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
}

void FakeSettingsPortal::onMethodCall(GDBusConnection*, const char*, const char*, const char*,
                                      const char* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer self) {
    const auto* portal = static_cast<FakeSettingsPortal*>(self);
    const std::string_view name = method;
    // Portals before version 2 have no ReadOne, so a client has to fall back to Read on this
    // error.
    if (name == "ReadOne" && portal->version_ < 2) {
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", "No such method ReadOne");
        return;
    }
    const char* settingsNamespace = nullptr;
    const char* key = nullptr;
    // The ampersands borrow the strings from the parameters, so they are not freed here and last
    // as long as the call.
    g_variant_get(parameters, "(&s&s)", &settingsNamespace, &key);
    if (!portal->hasColorScheme_ ||
        std::string_view(settingsNamespace) != "org.freedesktop.appearance" ||
        std::string_view(key) != "color-scheme") {
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
        return;
    }
    GVariant* value = g_variant_new_uint32(portal->colorScheme_);
    // Read wraps the value in one variant more than ReadOne: the reason ReadOne was added.
    if (name == "Read") value = g_variant_new_variant(value);
    // For the value 1, ReadOne answers a variant holding 1, and Read a variant holding a variant
    // holding 1.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
}

}  // namespace testing_support
