#pragma once
// The live host's core: keeps the widget on show over time, as the platform's widget host does,
// and tells every step. It asks the extension (one child process per request) for the timeline
// with the pictures of every entry, shows each entry from its date until the next, and asks
// again at the policy's date, when the snapshot file changes and after a failure, within the
// daily budget, and when the extension's code is replaced, outside it, under the footprint cap
// and the time limit. Surfaces observe it and may ask for
// other pictures or for a tap. Runs on the GLib main loop; use it from that loop's thread only.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contract/Request.hpp"
#include "host/AppReload.hpp"
#include "host/Clock.hpp"
#include "host/ContainerWatch.hpp"
#include "host/ExtensionBundle.hpp"
#include "host/ExtensionRunner.hpp"
#include "host/ExtensionWatch.hpp"
#include "host/GLibHandles.hpp"
#include "host/HostState.hpp"
#include "host/PictureFolder.hpp"
#include "host/PlatformDefaults.hpp"
#include "host/Scheduler.hpp"
#include "host/events/HostEvent.hpp"
#include "host/sandbox/SandboxKind.hpp"
#include "host/sandbox/SandboxPolicy.hpp"

namespace host {

class HostObserver {
  public:
    virtual ~HostObserver() = default;
    /// Every event, in order, as it happens.
    virtual void hostEvent(const HostEvent&) {}
    /// The pictures on show changed: a new timeline, or another entry of it.
    virtual void picturesChanged(const HostState&) {}
    /// Something else a surface may show changed: next reload, budget, failure, running request.
    virtual void stateChanged(const HostState&) {}
};

struct HostConfiguration {
    ExtensionBundle extension;
    Clock clock = Clock::realTime();
    /// Requests per 24 clock hours; nothing: no budget.
    std::optional<int> budget = kDefaultDailyBudget;
    RunLimits limits;
    /// The sandbox every request runs in; `none` only ever when the user asked for it.
    sandbox::SandboxKind sandbox = sandbox::SandboxKind::bubblewrap;
    /// For Landlock, the kernel's ABI, which the start event tells.
    int landlockABI = 0;
    contract::PictureSettings pictures;
    /// Changes of the snapshot file within this real time of a reported one fold into one more.
    std::chrono::milliseconds coalescingWindow{250};
    /// Quiet time after a change of the extension's code before the host asks the new code.
    std::chrono::milliseconds extensionSettlingTime = ExtensionWatch::kDefaultSettlingTime;
    /// Where the private folder of the requests' pictures is made; empty: the system's
    /// temporary folder.
    std::filesystem::path scratchParent;
};

class HostController {
  public:
    explicit HostController(HostConfiguration configuration);
    ~HostController();
    HostController(const HostController&) = delete;
    HostController& operator=(const HostController&) = delete;

    /// Observers are told in the order they were added; each must outlive the controller.
    void addObserver(HostObserver& observer);
    /// Tells "start" (with what the surface tells of itself), watches the container and sends the
    /// first request. False, after telling why, when the host's own scratch folder cannot be made.
    bool start(events::StartSurface surface = {});
    /// Kills a running request and tells "stop" with `why`; nothing happens afterwards.
    void stop(const std::string& why);
    /// Asks for other pictures: a request now, or right after the running one, outside the budget.
    void changeSettings(contract::PictureSettings settings);
    /// The URL a tap at `point` on the picture on show of `family` in `scheme` opens, from the
    /// links that picture carries; `done` is called at once, with nothing when the point opens
    /// nothing, lies off the widget's shape, or no such picture is on show. A surface that
    /// shows another entry of the timeline than the clock's names it as `entry`.
    void tap(contract::WidgetFamily family, contract::ColorScheme scheme, contract::Point point,
             std::function<void(std::optional<std::string>)> done,
             std::optional<std::size_t> entry = std::nullopt);
    /// A reload that a companion app asked for through the widget center, of the widgets of
    /// `kind` (nothing: of every kind), from the bus name `caller`. Told as "reloadAsked"; a
    /// request it sends counts against the budget. Refused for a kind the host does not show
    /// once an answer has named the widget's kind; before that, any kind is taken for it.
    /// `reply` is called once, with what the host does, before it starts a request: the app
    /// never waits for a process to start.
    void reloadAsked(const std::optional<std::string>& kind, const std::string& caller,
                     const std::function<void(const AppReloadReply&)>& reply);
    /// Tells an event of a surface's own, such as an output it could not write, at the clock's
    /// time and the real time.
    void tell(HostEventBody event);

    [[nodiscard]] const HostState& state() const { return state_; }
    [[nodiscard]] const HostConfiguration& configuration() const { return configuration_; }

  private:
    struct InFlight {
        int request = 0;
        RequestReason reason = RequestReason::start;
        foundation::Date askedAt;
        contract::PictureSettings settings;
        std::optional<PictureFolder> folder;
    };

    HostConfiguration configuration_;
    Scheduler scheduler_;
    HostState state_;
    std::vector<HostObserver*> observers_;
    std::optional<PictureFolder> scratch_;
    std::optional<PictureFolder> shownFolder_;
    /// The pictures of the timeline just replaced, until the surfaces have the new ones.
    std::optional<PictureFolder> retiredFolder_;
    std::optional<InFlight> inFlight_;
    ExtensionRunner runner_;
    /// What every request's sandbox holds but its pictures.
    sandbox::SandboxPolicy sandboxPolicy_;
    std::unique_ptr<ContainerWatch> watch_;
    std::unique_ptr<ExtensionWatch> extensionWatch_;
    MainLoopSource wakeTimer_;
    int nextRequest_ = 1;
    bool started_ = false;
    bool stopped_ = false;

    [[nodiscard]] foundation::Date now() const { return configuration_.clock.now(); }
    void emit(HostEventBody event);
    /// Carries out what the scheduler said when it was told the clock showed `at`.
    void apply(const SchedulerStep& step, foundation::Date at);
    void sendRequest(RequestReason reason, foundation::Date at);
    void requestEnded(RunOutcome outcome);
    void requestFailed(InFlight request, const RunOutcome& outcome, const std::string& badAnswer);
    void accept(InFlight request, const RunOutcome& outcome, contract::TimelineAnswer answer);
    void showEntry(std::size_t entry);
    void fileChanged(const FileChange& change);
    void extensionChanged(const ExtensionChange& change);
    void rearmTimer();
    void refreshState();
};

}  // namespace host
