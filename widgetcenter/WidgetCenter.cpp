#include "widgetcenter/WidgetCenter.hpp"

#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "WidgetCenterBus.h"
#include "foundation/UniqueHandle.hpp"
#include "widgetcenter/WidgetCenterProtocol.hpp"

namespace widgetcenter {

namespace {

using Clock = std::chrono::steady_clock;
template <typename T>
using GObjectPtr = foundation::UniqueHandle<T, g_object_unref>;
using GErrorPtr = foundation::UniqueHandle<GError, g_error_free>;
using GVariantPtr = foundation::UniqueHandle<GVariant, g_variant_unref>;
using GMallocPtr = foundation::UniqueHandle<gchar, g_free>;

std::string millisecondsText(std::chrono::milliseconds duration) {
    return std::to_string(duration.count()) + " ms";
}

/// What a call came to before its answer is read: the reply, or why there is none.
struct CallEnding {
    GVariantPtr reply;
    ReloadOutcome failure = ReloadOutcome::failed;
    std::string message;
};

/// A connection being made on a thread of its own, so that the caller can give it up at the
/// deadline however the bus behaves: a bus that accepts and then says nothing holds a connect
/// (GDBus's greeting of the bus cannot be cancelled) for up to 25 seconds. The thread drops a
/// connection that comes after the caller left.
struct PendingConnection {
    std::mutex mutex;
    std::condition_variable finished;
    GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    GObjectPtr<GDBusConnection> connection;
    std::string problem;
    bool done = false;
    bool abandoned = false;
};

void closeConnection(GObjectPtr<GDBusConnection> connection) {
    if (connection) g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
}

/// The session bus, reached within `deadline`; nothing, with what the call comes to and why,
/// when there is none (so no widget host either) or it does not answer in time.
GObjectPtr<GDBusConnection> connectToSessionBus(Clock::time_point deadline, CallEnding& ending) {
    GError* rawError = nullptr;
    const GMallocPtr address(
        g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &rawError));
    if (!address) {
        const GErrorPtr error(rawError);
        ending = {{},
                  ReloadOutcome::noWidgetHost,
                  std::string("no widget host: no session bus: ") + error->message};
        return {};
    }
    const auto pending = std::make_shared<PendingConnection>();
    std::thread([pending, where = std::string(address.get())] {
        GError* error = nullptr;
        GObjectPtr<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
            where.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, pending->cancellable.get(), &error));
        const GErrorPtr failure(error);
        std::unique_lock<std::mutex> lock(pending->mutex);
        if (pending->abandoned) {
            lock.unlock();
            closeConnection(std::move(connection));
            return;
        }
        pending->connection = std::move(connection);
        if (failure) pending->problem = failure->message;
        pending->done = true;
        pending->finished.notify_all();
    }).detach();

    std::unique_lock<std::mutex> lock(pending->mutex);
    if (!pending->finished.wait_until(lock, deadline, [&] { return pending->done; })) {
        pending->abandoned = true;
        g_cancellable_cancel(pending->cancellable.get());
        ending = {
            {},
            ReloadOutcome::failed,
            "the session bus did not answer within " + millisecondsText(WidgetCenter::callTimeout)};
        return {};
    }
    if (!pending->connection) {
        ending = {{},
                  ReloadOutcome::noWidgetHost,
                  "no widget host: cannot reach the session bus: " + pending->problem};
        return {};
    }
    // A bus that goes away ends the connection, never the app.
    g_dbus_connection_set_exit_on_close(pending->connection.get(), FALSE);
    return std::move(pending->connection);
}

/// The reply type of `method`, from the interface's description that gdbus-codegen wrote from
/// the same XML the host serves.
const GVariantType* replyTypeOf(const char* method) {
    const GDBusMethodInfo* info =
        g_dbus_interface_info_lookup_method(quellin_bus_widget_center1_interface_info(), method);
    std::string signature = "(";
    for (GDBusArgInfo** argument = info->out_args; argument && *argument; ++argument)
        signature += (*argument)->signature;
    signature += ")";
    // One per method, made once and kept for the life of the process.
    return G_VARIANT_TYPE(g_intern_string(signature.c_str()));
}

CallEnding endingOfError(GError* error, std::chrono::milliseconds timeout) {
    CallEnding ending;
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        ending.failure = ReloadOutcome::noWidgetHost;
        ending.message =
            std::string("no widget host: nothing serves ") + kBusName + " on the session bus";
        return ending;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY)) {
        ending.message = "the widget host did not answer within " + millisecondsText(timeout);
        return ending;
    }
    const GMallocPtr remote(g_dbus_error_get_remote_error(error));
    g_dbus_error_strip_remote_error(error);
    if (remote && std::string_view(remote.get()) == kUnknownKindError) {
        ending.failure = ReloadOutcome::unknownKind;
    } else if (remote && std::string_view(remote.get()) == kHostStoppingError) {
        ending.failure = ReloadOutcome::noWidgetHost;
    }
    ending.message = error->message;
    return ending;
}

template <typename Value>
bool lookUp(GVariant* dictionary, const char* key, const char* type, Value& value) {
    return g_variant_lookup(dictionary, key, type, &value) != FALSE;
}

ReloadResult readReloadAnswer(GVariant* reply) {
    namespace key = answer_key;
    ReloadResult result;
    GVariantPtr answer(g_variant_get_child_value(reply, 0));
    const gchar* outcome = nullptr;
    const std::optional<ReloadOutcome> named = lookUp(answer.get(), key::kOutcome, "&s", outcome)
                                                   ? reloadOutcomeNames.valueNamed(outcome)
                                                   : std::nullopt;
    if (!named || (*named != ReloadOutcome::requestSent && *named != ReloadOutcome::joined &&
                   *named != ReloadOutcome::deferred)) {
        result.message = "the widget host answered no outcome this library knows";
        return result;
    }
    result.outcome = *named;
    guint32 request = 0;
    if (lookUp(answer.get(), key::kRequest, "u", request))
        result.request = static_cast<int>(request);
    double until = 0;
    if (lookUp(answer.get(), key::kUntil, "d", until)) result.until = foundation::Date{until};
    gint32 budgetLeft = 0;
    if (lookUp(answer.get(), key::kBudgetLeft, "i", budgetLeft)) result.budgetLeft = budgetLeft;
    if (result.outcome == ReloadOutcome::deferred && !result.until) {
        result = ReloadResult{};
        result.message = "the widget host deferred the reload without saying until when";
    }
    return result;
}

/// One widget on show, or nothing when a member is missing or names nothing known.
std::optional<WidgetInfo> readWidget(GVariant* dictionary) {
    namespace key = configuration_key;
    const gchar *kind = nullptr, *family = nullptr, *scheme = nullptr, *textSize = nullptr;
    guint32 request = 0, entry = 0;
    double entryDate = 0;
    if (!lookUp(dictionary, key::kKind, "&s", kind) ||
        !lookUp(dictionary, key::kFamily, "&s", family) ||
        !lookUp(dictionary, key::kScheme, "&s", scheme) ||
        !lookUp(dictionary, key::kTextSize, "&s", textSize) ||
        !lookUp(dictionary, key::kRequest, "u", request) ||
        !lookUp(dictionary, key::kEntry, "u", entry) ||
        !lookUp(dictionary, key::kEntryDate, "d", entryDate))
        return std::nullopt;
    const auto typedFamily = contract::widgetFamilyNames.valueNamed(family);
    const auto typedScheme = contract::colorSchemeNames.valueNamed(scheme);
    const auto typedTextSize = contract::dynamicTypeSizeNames.valueNamed(textSize);
    if (!typedFamily || !typedScheme || !typedTextSize) return std::nullopt;
    return WidgetInfo{kind,
                      *typedFamily,
                      *typedScheme,
                      *typedTextSize,
                      static_cast<int>(request),
                      entry,
                      foundation::Date{entryDate}};
}

}  // namespace

struct WidgetCenter::Connection {
    GObjectPtr<GDBusConnection> bus;

    // A connection of our own is closed by us; the bus frees what it held for it.
    ~Connection() { closeConnection(std::move(bus)); }
};

WidgetCenter& WidgetCenter::shared() {
    // Never destroyed: an app may call from any thread until its very end.
    static WidgetCenter* const center = new WidgetCenter;
    return *center;
}

WidgetCenter::WidgetCenter() = default;
WidgetCenter::~WidgetCenter() = default;

namespace {

/// Calls `method` on the widget center with `parameters` (floating, or null), connecting first
/// when `connection` has none or a closed one; all within `WidgetCenter::callTimeout`.
template <typename Connection>
CallEnding callWidgetCenter(std::mutex& mutex, std::unique_ptr<Connection>& connection,
                            const char* method, GVariant* parameters) {
    const Clock::time_point deadline = Clock::now() + WidgetCenter::callTimeout;
    const GVariantPtr arguments(parameters != nullptr ? g_variant_ref_sink(parameters) : nullptr);
    GObjectPtr<GDBusConnection> bus;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (connection && g_dbus_connection_is_closed(connection->bus.get())) connection.reset();
        if (!connection) {
            CallEnding unconnected;
            GObjectPtr<GDBusConnection> opened = connectToSessionBus(deadline, unconnected);
            if (!opened) return unconnected;
            connection = std::make_unique<Connection>();
            connection->bus = std::move(opened);
        }
        bus.reset(G_DBUS_CONNECTION(g_object_ref(connection->bus.get())));
    }
    const auto left =
        std::max(std::chrono::milliseconds(1),
                 std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()));
    GError* rawError = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus.get(), kBusName, kObjectPath, kInterfaceName, method, arguments.get(),
        replyTypeOf(method), G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<int>(left.count()),
        nullptr, &rawError);
    if (reply == nullptr) {
        const GErrorPtr error(rawError);
        return endingOfError(error.get(), WidgetCenter::callTimeout);
    }
    return CallEnding{GVariantPtr(reply), ReloadOutcome::failed, {}};
}

ReloadResult reloadResultOf(CallEnding ending) {
    if (!ending.reply) {
        ReloadResult result;
        result.outcome = ending.failure;
        result.message = std::move(ending.message);
        return result;
    }
    return readReloadAnswer(ending.reply.get());
}

}  // namespace

ReloadResult WidgetCenter::reloadTimelines(std::string_view ofKind) {
    const std::string kind(ofKind);
    // D-Bus carries UTF-8 text only; a kind that is not can be no widget's.
    if (!g_utf8_validate(kind.data(), static_cast<gssize>(kind.size()), nullptr) ||
        kind.find('\0') != std::string::npos) {
        ReloadResult result;
        result.outcome = ReloadOutcome::unknownKind;
        result.message = "the kind is not UTF-8 text, so no widget has it";
        return result;
    }
    return reloadResultOf(callWidgetCenter(mutex_, connection_, "ReloadTimelines",
                                           g_variant_new("(s)", kind.c_str())));
}

ReloadResult WidgetCenter::reloadAllTimelines() {
    return reloadResultOf(callWidgetCenter(mutex_, connection_, "ReloadAllTimelines", nullptr));
}

void WidgetCenter::getCurrentConfigurations(
    const std::function<void(CurrentConfigurations)>& completion) {
    CallEnding ending = callWidgetCenter(mutex_, connection_, "GetCurrentConfigurations", nullptr);
    CurrentConfigurations configurations;
    if (!ending.reply) {
        configurations.status = ending.failure == ReloadOutcome::noWidgetHost
                                    ? CurrentConfigurations::Status::noWidgetHost
                                    : CurrentConfigurations::Status::failed;
        configurations.message = std::move(ending.message);
        completion(std::move(configurations));
        return;
    }
    const GVariantPtr list(g_variant_get_child_value(ending.reply.get(), 0));
    const gsize count = g_variant_n_children(list.get());
    configurations.status = CurrentConfigurations::Status::answered;
    for (gsize i = 0; i < count; ++i) {
        const GVariantPtr dictionary(g_variant_get_child_value(list.get(), i));
        std::optional<WidgetInfo> widget = readWidget(dictionary.get());
        if (!widget) {
            configurations = CurrentConfigurations{};
            configurations.message = "the widget host described widget " + std::to_string(i) +
                                     " with a member missing or of a name this library does "
                                     "not know";
            break;
        }
        configurations.widgets.push_back(std::move(*widget));
    }
    completion(std::move(configurations));
}

}  // namespace widgetcenter
