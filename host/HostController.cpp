/*
 * Runs the host's reload cycle: a timer, a file or launcher change, an app's reload call, new
 * settings or a finished request is put to the scheduler, and apply() carries out the step it
 * returns by showing an entry, reporting a deferral or starting the extension. A finished run
 * comes back through requestEnded() and leads to accept() or requestFailed(), which both feed the
 * scheduler again. Observers follow along through events, picture changes and a state refreshed at
 * the end of a step. start() must succeed before a request can go out, and after stop() no further
 * step is applied.
 */
#include "host/HostController.hpp"

#include <glib.h>

#include <algorithm>

#include "contract/AnswerLimits.hpp"
#include "contract/WidgetShape.hpp"
#include "host/ExtensionSandbox.hpp"
#include "host/LeftoverScratchFolders.hpp"

namespace host {

namespace fs = std::filesystem;
using foundation::Date;

namespace {

// The host's scratch folder in the temporary folder: this and six letters or digits.
constexpr std::string_view kScratchPrefix = "quellin-host-";

Date realNow() {
    return dateOf(std::chrono::system_clock::now());
}

/// `text` cut to at most `limit` bytes at a character's start, with "…" where it was cut.
std::string boundedText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // The text is longer than the limit, so text[end] is a valid byte. While it is a UTF-8
    // continuation byte the cut moves back: "abcé" (5 bytes) with limit 4 starts inside the é,
    // steps back to 3 and gives "abc…". The ellipsis comes on top of the limit.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return text.substr(0, end) + "\u2026";
}

}  // namespace

// The later members are built from configuration_ and not from the parameter, which has been moved
// from by then. This relies on configuration_ being declared before them.
HostController::HostController(HostConfiguration configuration)
    : configuration_(std::move(configuration)),
      scheduler_(ReloadBudget(configuration_.budget), ReloadSpacing{configuration_.clock.speed()}),
      runner_(configuration_.extension.launcher, configuration_.limits, configuration_.sandbox),
      sandboxPolicy_(extensionSandboxPolicy(configuration_.extension, configuration_.limits,
                                            hostEnvironment())) {
    state_.settings = configuration_.pictures;
    state_.budgetLimit = configuration_.budget;
    state_.budgetLeft = configuration_.budget;
}

HostController::~HostController() {
    // The children go first: their pictures' folders are removed after them.
    runner_.abandon();
}

void HostController::addObserver(HostObserver& observer) {
    // Kept by address and not owned, so an observer must stay alive for as long as it can still be
    // called. Observers are called in the order they were added.
    observers_.push_back(&observer);
}

void HostController::emit(HostEventBody body) {
    // Built once before the loop, so that every observer gets the same pair of times for one
    // event.
    const HostEvent event{std::move(body), now(), realNow()};
    for (HostObserver* observer : observers_) observer->hostEvent(event);
}

void HostController::tell(HostEventBody event) {
    emit(std::move(event));
}

bool HostController::start(events::StartSurface surface) {
    if (started_) return true;
    // Set before anything is emitted, so an observer that calls start() again from its callback
    // does not start the host twice.
    started_ = true;
    // A time-lapse shows its start when the host starts, not when it was set up.
    configuration_.clock = configuration_.clock.startedAt(std::chrono::system_clock::now());
    const ExtensionBundle& extension = configuration_.extension;
    emit(events::Start{.extension = extension.launcher,
                       .appGroup = extension.appGroup,
                       .snapshotFile = extension.snapshotFile(),
                       .clockSpeed = configuration_.clock.speed(),
                       .realTime = configuration_.clock.isRealTime(),
                       .clockStart = now(),
                       .budget = configuration_.budget,
                       .memoryLimitBytes = configuration_.limits.footprintBytes,
                       .timeLimit = configuration_.limits.time,
                       .sandbox = configuration_.sandbox,
                       .landlockABI = configuration_.sandbox == sandbox::SandboxKind::landlock
                                          ? std::optional<int>(configuration_.landlockABI)
                                          : std::nullopt,
                       .pictures = state_.settings,
                       .surface = std::move(surface)});

    const fs::path scratchParent = configuration_.scratchParent.empty()
                                       ? fs::path(g_get_tmp_dir())
                                       : configuration_.scratchParent;
    // What hosts that were killed left there goes first; a running host's folder stays.
    removeLeftoverScratchFolders(scratchParent, kScratchPrefix);
    scratch_ = PictureFolder::createUnique(scratchParent, std::string(kScratchPrefix));
    // Without this folder no request can run, as sendRequest() uses scratch_ unchecked. Marking
    // the host stopped makes the later entry points return early.
    if (!scratch_) {
        emit(events::NoScratchFolder{scratchParent});
        stopped_ = true;
        return false;
    }
    // Without a container there is no snapshot file to watch, and reloads come from the other
    // causes alone.
    if (const std::optional<fs::path> container = extension.container) {
        watch_ = std::make_unique<ContainerWatch>(
            *container, std::string(contract::kSnapshotFileName), configuration_.coalescingWindow,
            [this](const FileChange& change) { fileChanged(change); });
    }
    extensionWatch_ = std::make_unique<ExtensionWatch>(
        extension.launcher, [this](const ExtensionChange& change) { extensionChanged(change); },
        configuration_.extensionSettlingTime);
    // The same instant goes to the scheduler and to apply(), so a request sent by this step
    // carries the time at which the scheduler decided on it. The other entry points do likewise.
    const Date at = now();
    apply(scheduler_.start(at), at);
    return true;
}

void HostController::stop(const std::string& why) {
    if (stopped_) return;
    stopped_ = true;
    // Read before inFlight_ is dropped below, since the Stop event names the request that was cut
    // short.
    const std::optional<int> killed =
        inFlight_ ? std::optional<int>(inFlight_->request) : std::nullopt;
    // The run is abandoned before inFlight_ goes, because dropping inFlight_ also drops the owner
    // of the folder which the extension may still be writing into.
    runner_.abandon();
    inFlight_.reset();
    watch_.reset();
    extensionWatch_.reset();
    wakeTimer_.reset();
    emit(events::Stop{why, killed});
}

void HostController::changeSettings(contract::PictureSettings settings) {
    // Equal settings cause no reload. Settings changed before start() are just stored, and the
    // first request picks them up. A request already running keeps the copy it was sent with.
    if (stopped_ || settings == state_.settings) return;
    state_.settings = std::move(settings);
    if (!started_) return;
    const Date at = now();
    apply(scheduler_.settingsChanged(at), at);
}

void HostController::reloadAsked(const std::optional<std::string>& kind, const std::string& caller,
                                 const std::function<void(const AppReloadReply&)>& reply) {
    if (stopped_ || !started_) {
        reply(HostStopping{});
        return;
    }
    const Date at = now();
    // The kind comes from the caller: what the events and the refusal repeat of it is bounded.
    const std::optional<std::string> told =
        kind ? std::optional<std::string>(boundedText(*kind, contract::kKindByteLimit))
             : std::nullopt;
    // The whole kind is compared, not the shortened one. The refusal comes before the scheduler is
    // asked, so a wrong kind never reaches it. Before the first accepted answer there is no kind
    // to compare with, and any kind passes.
    if (kind && state_.timeline && *kind != state_.timeline->kind) {
        emit(events::ReloadAsked{caller, told, widgetcenter::ReloadOutcome::unknownKind,
                                 std::nullopt, std::nullopt, scheduler_.budgetLeft(at)});
        reply(UnknownKind{*told, state_.timeline->kind});
        return;
    }
    const AppReloadStep asked = scheduler_.appReloadAsked(at);
    AppReloadAnswer answer{asked.outcome.kind, std::nullopt, asked.outcome.until,
                           scheduler_.budgetLeft(at)};
    using Outcome = widgetcenter::ReloadOutcome;
    // The request does not exist yet, so its number is foretold: with nextRequest_ at 7 the reply
    // says 7, and sendRequest(), reached through apply() below, then takes 7 and leaves 8. Nothing
    // may take a number in between.
    if (answer.outcome == Outcome::requestSent) answer.request = nextRequest_;
    if (answer.outcome == Outcome::joined && inFlight_) answer.request = inFlight_->request;
    emit(events::ReloadAsked{caller, told, answer.outcome, answer.request, answer.until,
                             answer.budgetLeft});
    // Answered before the request starts, which takes a process of its own.
    reply(answer);
    apply(asked.step, at);
}

// Carries out one step in a fixed order: what is due is shown before a new request starts, and the
// timer and the state come last, so that they reflect what the step did. The stop check matters
// here because a callback may have stopped the host since the step was made.
void HostController::apply(const SchedulerStep& step, Date at) {
    if (stopped_) return;
    if (step.show) showEntry(*step.show);
    if (step.deferred) {
        const Deferral& deferral = *step.deferred;
        emit(events::ReloadDeferred{deferral.reason, deferral.budgetLeft, deferral.until});
    }
    // This can re-enter apply(): when the picture folder cannot be made, the request fails at once
    // and the scheduler's next step is applied inside this call. The two calls below then run a
    // second time, which does no harm as they read the scheduler afresh.
    if (step.send) sendRequest(*step.send, at);
    rearmTimer();
    refreshState();
}

// Copies the scheduler's view into state_ and tells the observers, whether or not a value changed,
// so an observer that cares about differences has to compare for itself.
void HostController::refreshState() {
    const Date at = now();
    state_.nextReload = scheduler_.nextReload();
    state_.budgetLeft = scheduler_.budgetLeft(at);
    state_.entryOnShow = scheduler_.entryOnShow();
    state_.runningRequest = inFlight_ ? std::optional<int>(inFlight_->request) : std::nullopt;
    for (HostObserver* observer : observers_) observer->stateChanged(state_);
}

void HostController::rearmTimer() {
    // At most one wake-up is pending. The old one goes first, so that when the scheduler wants
    // none, no outdated timer is left to fire.
    wakeTimer_.reset();
    const std::optional<Date> wake = scheduler_.nextWakeUp();
    if (!wake || stopped_) return;
    const std::chrono::nanoseconds delay =
        configuration_.clock.realDelayUntil(*wake, std::chrono::system_clock::now());
    // Rounded up to the timer's millisecond, so it never fires before the clock is there.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(delay);
    // apply() rearms the timer, so wakeTimer_ is replaced while this callback is still running;
    // GLib keeps the callable until it returns. The false ends only this source, not the new one
    // already stored in wakeTimer_.
    wakeTimer_ = addTimer(milliseconds, [this] {
        const Date at = now();
        apply(scheduler_.wake(at), at);
        return false;
    });
}

void HostController::sendRequest(RequestReason reason, Date at) {
    InFlight request;
    // The number is used up even when the request fails before a process starts, so numbers and
    // folder names are not reused.
    request.request = nextRequest_++;
    request.reason = reason;
    // The time the budget counted the request at is the time the extension is asked at.
    request.askedAt = at;
    // A copy, because changeSettings() may replace state_.settings during the run, and the answer
    // has to be checked against what was asked.
    request.settings = state_.settings;
    request.folder =
        PictureFolder::create(scratch_->path() / ("request-" + std::to_string(request.request)));
    // Reported as a run that could not start, so this failure takes the same path as that of a
    // process. No RequestSent event goes out for it.
    if (!request.folder) {
        RunOutcome outcome;
        outcome.ending = RunOutcome::Ending::cannotStart;
        outcome.startError = "cannot make the picture folder in " + scratch_->path().string();
        requestFailed(std::move(request), outcome, {});
        return;
    }
    std::vector<std::string> arguments = contract::timelineWithPicturesArguments(
        request.settings, request.askedAt, request.folder->path());
    std::vector<std::string> commandLine{configuration_.extension.launcher.string()};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    emit(events::RequestSent{request.request, reason, request.askedAt,
                             scheduler_.budgetLeft(request.askedAt), std::move(commandLine)});
    // Stored before the runner starts, since requestEnded() takes inFlight_ without checking it.
    // From here on `request` is moved from, which is why the sandbox policy below reads the folder
    // through inFlight_.
    inFlight_ = std::move(request);
    const ExtensionBundle& extension = configuration_.extension;
    runner_.start(
        arguments, [this](RunOutcome outcome) { requestEnded(std::move(outcome)); },
        configuration_.sandbox == sandbox::SandboxKind::none
            ? sandbox::SandboxPolicy{}
            : requestSandboxPolicy(sandboxPolicy_, extension, inFlight_->folder->path()));
}

void HostController::requestEnded(RunOutcome outcome) {
    // Moved out and cleared before the outcome is handled, because the step that follows may send
    // the next request and fill inFlight_ again.
    InFlight request = std::move(*inFlight_);
    inFlight_.reset();
    if (!outcome.succeeded()) {
        requestFailed(std::move(request), outcome, {});
        return;
    }
    // Pictures are read through the folder the host made, never its path; a folder moved or
    // replaced while the request ran would give the path to pictures the host never made.
    if (!request.folder->isInPlace()) {
        const std::string problem = "the picture folder " + request.folder->path().string() +
                                    " was moved or replaced while the request ran";
        // The process itself succeeded here, so the problem text is what explains the failure; for
        // a run that failed on its own it is left empty.
        requestFailed(std::move(request), outcome, problem);
        return;
    }
    contract::TimelineAnswerReading reading =
        contract::readTimelineAnswer(outcome.standardOutput, request.settings,
                                     request.folder->path(), request.folder->descriptor());
    if (!reading.answer) {
        requestFailed(std::move(request), outcome, reading.problem);
        return;
    }
    accept(std::move(request), outcome, std::move(*reading.answer));
}

// Makes a checked answer the timeline on show. The timeline and its folder are stored before the
// scheduler hears of the answer, because the step it returns may call showEntry(), which reads
// them.
void HostController::accept(InFlight request, const RunOutcome& outcome,
                            contract::TimelineAnswer answer) {
    TimelineSchedule schedule;
    for (const contract::AnsweredEntry& entry : answer.entries)
        schedule.entryDates.push_back(entry.date);
    schedule.policy = answer.reloadPolicy;
    emit(events::Answered{request.request, schedule.entryDates, answer.reloadPolicy,
                          outcome.peakFootprintBytes, outcome.elapsed});

    // Only a refusal of a file that is there (or of no app group) is news: no file is no fault.
    state_.snapshotProblem.reset();
    // The earlier problem was cleared just above, so a problem lasts until the next accepted
    // answer; a failed request leaves it standing.
    if (answer.snapshotProblem &&
        answer.snapshotProblem->reason != foundation::ReadingProblem::Reason::noFile) {
        const foundation::ReadingProblem& problem = *answer.snapshotProblem;
        emit(events::SnapshotProblem{request.request, problem});
        state_.snapshotProblem = problem;
    }

    // The old pictures go only after every surface has taken the new ones (in showEntry).
    retiredFolder_ = std::exchange(shownFolder_, std::move(request.folder));
    state_.timeline =
        ShownTimeline{request.request,  std::move(answer.kind),    request.askedAt,
                      request.settings, std::move(answer.entries), answer.reloadPolicy};
    // Taken afresh, since the run took time: an entry that was still ahead when the request was
    // sent may be due by now.
    const Date at = now();
    apply(scheduler_.answered(at, schedule), at);
}

// Leaves state_.timeline and shownFolder_ alone, so the last good pictures stay on show. Only the
// failed request's own folder is removed, if it was made at all.
void HostController::requestFailed(InFlight request, const RunOutcome& outcome,
                                   const std::string& badAnswer) {
    const events::RequestFailed failed{.request = request.request,
                                       .ending = outcome.ending,
                                       .exitStatus = outcome.exitStatus,
                                       .signal = outcome.signal,
                                       .badAnswer = badAnswer,
                                       .startError = outcome.startError,
                                       .footprintBytes = outcome.peakFootprintBytes,
                                       .footprintLimitBytes = configuration_.limits.footprintBytes,
                                       .tasks = outcome.peakTasks,
                                       .taskLimit = configuration_.limits.tasks,
                                       .timeLimit = configuration_.limits.time,
                                       .outputLimitBytes = configuration_.limits.outputBytes,
                                       .elapsed = outcome.elapsed,
                                       .standardError = outcome.standardError,
                                       .keptPictures = state_.timeline.has_value()};
    FailureReport failure{request.request, now(), failed.reason(), failed.detail()};
    emit(failed);
    state_.lastFailure = std::move(failure);
    request.folder.reset();
    const Date at = now();
    apply(scheduler_.failed(at), at);
}

void HostController::showEntry(std::size_t entry) {
    // Guards against an index that does not fit the current timeline; nothing is shown or told
    // then.
    if (!state_.timeline || entry >= state_.timeline->entries.size()) return;
    state_.entryOnShow = entry;
    const ShownTimeline& timeline = *state_.timeline;
    const contract::AnsweredEntry& shown = timeline.entries[entry];
    std::optional<Date> until;
    for (const contract::AnsweredEntry& other : timeline.entries) {
        // Finds the earliest date after the shown one without relying on the order of the entries:
        // for 10:00, 10:30 and 10:15 with 10:00 on show, `until` becomes 10:30 and then 10:15.
        // Entries of the same date are passed over, and the latest entry has no end.
        if (other.date > shown.date && (!until || other.date < *until)) until = other.date;
    }
    // The surfaces put the pictures in place first, so that whoever reads "entryShown" finds
    // them there.
    for (HostObserver* observer : observers_) observer->picturesChanged(state_);
    events::EntryShown told{timeline.request, entry, shown.date, until, shown.snapshot, {}};
    for (const contract::AnsweredPicture& picture : shown.pictures) {
        told.pictures.emplace_back(contract::pictureName(picture.family, picture.scheme),
                                   picture.file);
    }
    emit(std::move(told));
    // Removing a folder of just-written pictures takes longer than putting the new ones in
    // place (about 12 ms for ten on a busy disk), so it waits until they are told.
    retiredFolder_.reset();
}

void HostController::fileChanged(const FileChange& change) {
    if (stopped_) return;
    // Told before the scheduler acts, so that observers hear of the cause ahead of the request or
    // deferral it leads to. The path is empty when the extension has no snapshot file.
    emit(events::FileChanged{configuration_.extension.snapshotFile().value_or(fs::path()),
                             change.kind, change.folded});
    const Date at = now();
    apply(scheduler_.fileChanged(at), at);
}

void HostController::extensionChanged(const ExtensionChange& change) {
    if (stopped_) return;
    // Names the launcher's folder, with the changed files listed beside it, as the change need not
    // be in the launcher itself.
    emit(events::ExtensionChanged{configuration_.extension.launcher.parent_path(), change.files,
                                  change.lastChange, change.changes});
    const Date at = now();
    apply(scheduler_.extensionChanged(at), at);
}

void HostController::tap(contract::WidgetFamily family, contract::ColorScheme scheme,
                         contract::Point point,
                         std::function<void(std::optional<std::string>)> done,
                         std::optional<std::size_t> entry) {
    // Answered from the picture on show, which carries its links: no process, and always the
    // snapshot that is drawn, even when the file has changed since.
    if (!entry) entry = state_.entryOnShow;
    // The order of the test matters: `*entry` is read only when there is one. With the host
    // stopped, no entry or no such picture, the caller gets no link and no event is emitted.
    const contract::AnsweredPicture* picture =
        stopped_ || !entry ? nullptr : state_.pictureOf(*entry, family, scheme);
    if (picture == nullptr) {
        done(std::nullopt);
        return;
    }
    const bool onWidget =
        contract::widgetShapeContains(family, contract::defaultDeviceSizes(), point.x, point.y);
    // A point outside the widget's shape, such as one in a cut-off corner, gives no link even if
    // the picture has one there. The tap is still told, without a URL.
    const std::optional<std::string> url =
        onWidget ? picture->urlAt(point.x, point.y) : std::nullopt;
    emit(events::Tap{family, scheme, point, *entry, url});
    done(url);
}

}  // namespace host
