// The widget center's round trips, from the app's call to its answer, through the apps' library
// against the real quellin-host (with the real extension) on a session bus of the benchmark's
// own, paired with the floor of the same bus:
//   BM_BusPingFloor              a D-Bus ping of the host's connection, which GDBus answers on
//                                its own thread: what any call on this bus costs at least
//   BM_ReloadSent                a reload that makes the host ask the extension (requestSent);
//                                the request itself runs untimed before the next call
//   BM_ReloadJoined              a reload while that request runs (joined)
//   BM_CurrentConfigurations     the widgets on show
//   BM_FirstCallOfAProcess       a new widget center's first call: connecting to the bus, then
//                                the widgets on show, as a one-off tool pays it

#include <benchmark/benchmark.h>
#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/ChildProcess.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/RunningHost.hpp"
#include "support/TemporaryDirectory.hpp"
#include "widgetcenter/WidgetCenter.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunningHost;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kWait = std::chrono::seconds(60);

/// The bus, a snapshot and the host serving the widget center on it, shared by every benchmark.
struct Setting {
    testing_support::TemporaryDirectory scratch;
    testing_support::PrivateSessionBus bus;
    std::unique_ptr<RunningHost> host;
    int lastRequest = 1;

    Setting() {
        if (!bus.problem().empty()) throw std::runtime_error("no private bus: " + bus.problem());
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        const std::map<std::string, std::string> environment{
            {"XDG_DATA_HOME", (scratch.path() / "data").string()},
            {"TMPDIR", scratch.path().string()},
            {"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
        const testing_support::ProcessResult written = testing_support::runProcess(
            {std::string(QUELLIN_TOOL_DIR) + "/quellin-snapshot", "write", "--status", "Spoofing",
             "--route-state", "running", "--has-route", "true", "--progress", "0.4"},
            environment);
        if (written.exitStatus != 0) throw std::runtime_error(written.standardError);
        host = std::make_unique<RunningHost>(
            std::vector<std::string>{"run", "--out", (scratch.path() / "out").string(),
                                     "--extension", QUELLIN_APPEX_DIR, "--family", "systemSmall",
                                     "--budget", "unlimited"},
            environment);
        if (!host->waitFor("widgetCenter", {{"state", "serving"}}, kWait) ||
            !host->waitFor("entryShown", {{"request", 1}}, kWait))
            throw std::runtime_error("the host did not come up: " + host->standardError());
    }

    /// Waits, untimed, until the host has shown the answer of its latest request.
    void settle() {
        if (!host->waitFor("entryShown", {{"request", lastRequest}}, kWait))
            throw std::runtime_error("request " + std::to_string(lastRequest) + " never showed");
    }
};

Setting& setting() {
    static Setting shared;
    return shared;
}

void BM_BusPingFloor(benchmark::State& state) {
    Setting& shared = setting();
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        shared.bus.address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        state.SkipWithError(error->message);
        g_error_free(error);
        return;
    }
    for (auto _ : state) {
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "com.quellin.route.WidgetCenter", "/com/quellin/route/WidgetCenter",
            "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
            2000, nullptr, nullptr);
        if (reply == nullptr) {
            state.SkipWithError("the host's connection did not answer a ping");
            break;
        }
        g_variant_unref(reply);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}
BENCHMARK(BM_BusPingFloor)->Unit(benchmark::kMicrosecond);

void BM_ReloadSent(benchmark::State& state) {
    Setting& shared = setting();
    widgetcenter::WidgetCenter center;
    (void)center.reloadAllTimelines();  // the connection, made before the clock runs
    shared.lastRequest += 1;
    shared.settle();
    for (auto _ : state) {
        const auto start = Clock::now();
        const widgetcenter::ReloadResult result = center.reloadAllTimelines();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (result.outcome != widgetcenter::ReloadOutcome::requestSent) {
            state.SkipWithError(("not sent: " + result.message).c_str());
            break;
        }
        shared.lastRequest = *result.request;
        shared.settle();
    }
}
BENCHMARK(BM_ReloadSent)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_ReloadJoined(benchmark::State& state) {
    Setting& shared = setting();
    widgetcenter::WidgetCenter center;
    for (auto _ : state) {
        const widgetcenter::ReloadResult sent = center.reloadAllTimelines();
        const auto start = Clock::now();
        const widgetcenter::ReloadResult joined = center.reloadAllTimelines();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (sent.outcome != widgetcenter::ReloadOutcome::requestSent ||
            joined.outcome != widgetcenter::ReloadOutcome::joined) {
            state.SkipWithError(("not sent, then joined: " + joined.message).c_str());
            break;
        }
        shared.lastRequest = *sent.request;
        shared.settle();
    }
}
BENCHMARK(BM_ReloadJoined)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_CurrentConfigurations(benchmark::State& state) {
    setting();
    widgetcenter::WidgetCenter center;
    for (auto _ : state) {
        std::size_t widgets = 0;
        center.getCurrentConfigurations([&widgets](widgetcenter::CurrentConfigurations shown) {
            widgets = shown.widgets.size();
        });
        if (widgets != 1) {
            state.SkipWithError("the one widget on show is not listed");
            break;
        }
    }
}
BENCHMARK(BM_CurrentConfigurations)->Unit(benchmark::kMicrosecond);

void BM_FirstCallOfAProcess(benchmark::State& state) {
    setting();
    for (auto _ : state) {
        widgetcenter::WidgetCenter center;
        bool answered = false;
        center.getCurrentConfigurations([&answered](widgetcenter::CurrentConfigurations shown) {
            answered = shown.status == widgetcenter::CurrentConfigurations::Status::answered;
        });
        if (!answered) {
            state.SkipWithError("no answer");
            break;
        }
    }
}
BENCHMARK(BM_FirstCallOfAProcess)->Unit(benchmark::kMicrosecond);

}  // namespace
