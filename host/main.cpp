// quellin-host: the live widget host. Keeps the widget on show over time as the platform's
// widget host does (one extension process per request), tells every step as a JSON line on
// standard output, and keeps the pictures on show in a folder (`run`) or in a desktop window
// (`window`).

#include <glib-unix.h>
#include <unistd.h>
#ifdef QUELLIN_HOST_WITH_WINDOW
#include <gtk/gtk.h>
#endif

#include <algorithm>
#include <climits>
#include <csignal>
#include <iostream>

#include "contract/ExitStatus.hpp"
#include "host/EventLog.hpp"
#include "host/GLibHandles.hpp"
#include "host/HeadlessSurface.hpp"
#include "host/HostController.hpp"
#include "host/HostOptions.hpp"
#include "host/WidgetCenter.hpp"
#include "host/sandbox/Landlock.hpp"
#include "host/sandbox/SandboxProbe.hpp"
#ifdef QUELLIN_HOST_WITH_WINDOW
#include "host/window/AccessibilityBus.hpp"
#include "host/window/DesktopWindow.hpp"
#endif

namespace {

// The host's own bad arguments end it as the extension's end a request: the contract's status.
constexpr int kBadArgument = contract::exitCode(contract::ExitStatus::badArgument);

std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : executable.parent_path();
}

/// Ends the program when the first request shows that the extension cannot run at all: it
/// cannot be started, or it refuses the arguments the host passed on (exit status 2).
class StartupCheck : public host::HostObserver {
  public:
    StartupCheck(host::HostController& controller, GMainLoop* loop)
        : controller_(controller), loop_(loop) {}

    void hostEvent(const host::HostEvent& event) override {
        const auto* failed = event.as<host::events::RequestFailed>();
        if (failed == nullptr || failed->request != 1) return;
        using Ending = host::RunOutcome::Ending;
        const bool cannotStart = failed->ending == Ending::cannotStart;
        const bool refused =
            failed->ending == Ending::exited &&
            failed->exitStatus == contract::exitCode(contract::ExitStatus::badArgument);
        if (!cannotStart && !refused) return;
        message_ = cannotStart ? "cannot start the extension: " + failed->startError
                               : "the extension refused the request: " + failed->standardError;
        while (!message_.empty() && message_.back() == '\n') message_.pop_back();
        // Stopping from inside the controller's own call: leave that to the main loop.
        stopper_ = host::addIdle([this] {
            controller_.stop("the extension cannot run");
            g_main_loop_quit(loop_);
        });
    }
    [[nodiscard]] const std::string& message() const { return message_; }

  private:
    host::HostController& controller_;
    GMainLoop* loop_;
    std::string message_;
    host::MainLoopSource stopper_;
};

struct StopRequest {
    host::HostController* controller;
    GMainLoop* loop;
    const char* signalName;
};

gboolean onStopSignal(gpointer data) {
    const auto* request = static_cast<StopRequest*>(data);
    request->controller->stop(request->signalName);
    g_main_loop_quit(request->loop);
    return G_SOURCE_CONTINUE;
}

host::HostConfiguration configurationFor(const host::HostOptions& options,
                                         host::ExtensionBundle extension) {
    host::HostConfiguration configuration;
    configuration.extension = std::move(extension);
    if (options.start || options.speed != 1) {
        configuration.clock =
            host::Clock::timeLapse(options.start.value_or(foundation::Date::now()), options.speed,
                                   std::chrono::system_clock::now());
    }
    configuration.budget = options.budget;
    configuration.limits.footprintBytes = options.memoryLimitBytes;
    configuration.limits.time = options.timeLimit;
    configuration.pictures = options.pictures;
    return configuration;
}

/// Tells the events, starts the controller (with what the `surface` tells of itself) and runs the
/// main loop until a signal, a surface or the startup check stops it. The exit status.
int serve(const host::HostOptions& options, host::HostController& controller, GMainLoop* loop,
          host::events::StartSurface surface) {
    host::EventLog log = host::EventLog::standardStreams(options.sentences);
    StartupCheck startup(controller, loop);
    controller.addObserver(log);
    controller.addObserver(startup);

    // Each ends the host the same way: "stop" told, the request's processes killed, the scratch
    // folder removed as the controller goes away. A hang-up (the terminal closed) is one of them.
    StopRequest onInterrupt{&controller, loop, "SIGINT"};
    StopRequest onTerminate{&controller, loop, "SIGTERM"};
    StopRequest onHangUp{&controller, loop, "SIGHUP"};
    const guint interruptSource = g_unix_signal_add(SIGINT, onStopSignal, &onInterrupt);
    const guint terminateSource = g_unix_signal_add(SIGTERM, onStopSignal, &onTerminate);
    const guint hangUpSource = g_unix_signal_add(SIGHUP, onStopSignal, &onHangUp);

    int status = 0;
    if (controller.start(std::move(surface))) {
        // Apps reach the host from its first request on; it lets go of the name as it ends.
        const host::WidgetCenter center(controller);
        g_main_loop_run(loop);
    } else {
        status = 1;
    }
    g_source_remove(interruptSource);
    g_source_remove(terminateSource);
    g_source_remove(hangUpSource);
    if (!startup.message().empty()) {
        std::cerr << "quellin-host: " << startup.message() << '\n';
        status = kBadArgument;
    }
    return status;
}

int runHeadless(const host::HostOptions& options, host::HostConfiguration configuration,
                GMainLoop* loop) {
    host::HostController controller(std::move(configuration));
    host::HeadlessSurface headless(
        options.out, [&controller](const std::filesystem::path& file, const std::string& error) {
            controller.tell(host::events::OutputFailed{
                host::events::OutputFailed::Step::puttingInPlace, file, error});
        });
    if (const std::optional<std::string> problem = headless.prepare(options.pictures)) {
        std::cerr << "quellin-host: --out: " << *problem << '\n';
        return kBadArgument;
    }
    controller.addObserver(headless);
    return serve(options, controller, loop,
                 host::events::HeadlessStart{std::filesystem::absolute(options.out)});
}

#ifdef QUELLIN_HOST_WITH_WINDOW
int runWindow(const host::HostOptions& options, host::HostConfiguration configuration,
              GMainLoop* loop) {
    // The desktop matches a window to its desktop entry (and so to its name and icon in docks
    // and task switchers) by the application id: the X11 WM_CLASS and the Wayland app_id both
    // come from the program name, which GDK reads when it opens the display. Assistive
    // technology names the application after the application name.
    g_set_prgname(QUELLIN_DESKTOP_ID);
    g_set_application_name("Quellin Widgets");
    gtk_window_set_default_icon_name(QUELLIN_DESKTOP_ID);
    if (!gtk_init_check()) {
        std::cerr
            << "quellin-host: window: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)\n";
        return 1;
    }
    // Before any widget exists: GTK looks for the accessibility bus as the first one is made.
    host::settleAccessibilityBus(gdk_display_get_default());
    host::WindowChoices choices;
    choices.families.clear();
    // The menu lists the families in the extension's order, whatever order --family gave.
    for (const contract::WidgetFamily family : contract::declaredFamilies) {
        const std::vector<contract::WidgetFamily>& asked = options.pictures.families;
        if (std::find(asked.begin(), asked.end(), family) != asked.end())
            choices.families.push_back(family);
    }
    choices.scheme = options.windowScheme;
    choices.renderingMode = options.pictures.renderingMode;
    choices.locked = options.pictures.redacted;
    choices.textSize = options.pictures.textSize;
    choices.layoutDirection = options.pictures.layoutDirection;

    host::HostController controller(std::move(configuration));
    host::DesktopWindow window(controller, std::move(choices), options.pictures);
    controller.addObserver(window);
    window.onClose([&controller, loop] {
        controller.stop("window closed");
        g_main_loop_quit(loop);
    });
    window.open();
    return serve(options, controller, loop, window.startSurface());
}
#else
// A host built without GTK refuses the window as it refuses any argument it cannot serve, and
// says so before it starts a single request.
int runWindow(const host::HostOptions&, host::HostConfiguration, GMainLoop*) {
    std::cerr
        << "quellin-host: window: this quellin-host was built without the desktop window (GTK 4); "
           "`quellin-host run` shows the widget in a folder\n";
    return kBadArgument;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // A reader of the events that goes away must not end the host.
    std::signal(SIGPIPE, SIG_IGN);
    const host::HostOptionsParse parsed =
        host::parseHostOptions(std::vector<std::string>(argv, argv + argc));
    if (!parsed.helpText.empty()) {
        std::cout << parsed.helpText;
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "quellin-host: " << parsed.error << '\n';
        return kBadArgument;
    }
    const host::HostOptions& options = *parsed.options;
    host::ExtensionBundleLookup lookup =
        host::locateExtension(options.extension, executableFolder());
    if (!lookup.bundle) {
        std::cerr << "quellin-host: " << lookup.error << '\n';
        return kBadArgument;
    }
    host::HostConfiguration configuration = configurationFor(options, std::move(*lookup.bundle));
    // Tried once, before any request: a sandbox that cannot be made is a reason not to start,
    // never one to run the extension without it.
    const host::sandbox::SandboxSelection sandbox = host::sandbox::selectSandbox(options.sandbox);
    if (!sandbox.kind) {
        std::cerr << "quellin-host: "
                  << (options.sandbox == host::sandbox::SandboxChoice::automatic
                          ? std::string()
                          : "--sandbox " +
                                std::string(
                                    host::sandbox::sandboxChoiceNames.nameOf(options.sandbox)) +
                                ": ")
                  << sandbox.problem << '\n';
        return kBadArgument;
    }
    configuration.sandbox = *sandbox.kind;
    configuration.landlockABI = host::sandbox::landlockABI();
    const host::GMainLoopPtr loop(g_main_loop_new(nullptr, FALSE));
    return options.command == host::HostOptions::Command::window
               ? runWindow(options, std::move(configuration), loop.get())
               : runHeadless(options, std::move(configuration), loop.get());
}
