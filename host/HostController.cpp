#include "host/HostController.hpp"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sstream>

#include "contract/WidgetShape.hpp"

namespace host {

namespace fs = std::filesystem;
using foundation::Date;
using Json = nlohmann::ordered_json;

namespace {

Date realNow() { return dateOf(std::chrono::system_clock::now()); }

/// "14:02:00" of a date, for sentences.
std::string timeOfDay(Date date) {
    const std::string iso = isoWithMilliseconds(date);
    return iso.size() >= 19 ? iso.substr(11, 8) : iso;
}

std::string megabytes(std::uint64_t bytes) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << static_cast<double>(bytes) / 1e6 << " MB";
    return text.str();
}

std::string signalName(int signal) {
    if (const char* abbreviation = sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
    return "signal " + std::to_string(signal);
}

/// The last non-empty line of a text, for a one-line report.
std::string lastLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    const std::size_t newline = text.rfind('\n');
    return std::string(newline == std::string_view::npos ? text : text.substr(newline + 1));
}

Json policyField(const contract::ReloadPolicy& policy) {
    switch (policy.kind) {
        case contract::ReloadPolicy::Kind::after: return isoWithMilliseconds(policy.date);
        case contract::ReloadPolicy::Kind::atEnd: return "atEnd";
        case contract::ReloadPolicy::Kind::never: return "never";
    }
    return nullptr;
}

Json footprintField(const std::optional<std::uint64_t>& bytes) {
    if (!bytes) return nullptr;
    return *bytes;
}

/// Why a request failed: its reason, a sentence for people, and the fields that tell the rest.
struct FailureDescription {
    std::string reason;
    std::string detail;
    Json fields = Json::object();
};

FailureDescription describeFailure(const RunOutcome& outcome, const std::string& badAnswer, const RunLimits& limits) {
    using Ending = RunOutcome::Ending;
    FailureDescription failure;
    Json& fields = failure.fields;
    switch (outcome.ending) {
        case Ending::exited:
            if (outcome.exitStatus != 0) {
                failure.reason = "exitStatus";
                fields["exitStatus"] = outcome.exitStatus;
                failure.detail = "exited with status " + std::to_string(outcome.exitStatus);
                if (const std::string line = lastLine(outcome.standardError); !line.empty()) failure.detail += ": " + line;
            } else {
                failure.reason = "badAnswer";
                fields["problem"] = badAnswer;
                failure.detail = "bad answer: " + badAnswer;
            }
            break;
        case Ending::signalled:
            failure.reason = "signal";
            fields["signal"] = outcome.signal;
            fields["signalName"] = signalName(outcome.signal);
            failure.detail = "ended by " + signalName(outcome.signal);
            break;
        case Ending::memoryCap:
            failure.reason = "memoryCap";
            fields["footprintBytes"] = footprintField(outcome.peakFootprintBytes);
            fields["limitBytes"] = limits.footprintBytes;
            failure.detail = "footprint " + megabytes(outcome.peakFootprintBytes.value_or(0)) + " over the " +
                             megabytes(limits.footprintBytes) + " cap; killed";
            break;
        case Ending::timeLimit:
            failure.reason = "timeLimit";
            fields["limitSeconds"] = static_cast<double>(limits.time.count()) / 1000;
            failure.detail = "no answer within " + std::to_string(limits.time.count()) + " ms; killed";
            break;
        case Ending::outputTooLarge:
            failure.reason = "badAnswer";
            fields["problem"] = "more than " + std::to_string(limits.outputBytes) +
                                " bytes on standard output";
            failure.detail = "bad answer: " + fields["problem"].get<std::string>() + "; killed";
            break;
        case Ending::cannotStart:
            failure.reason = "cannotStart";
            fields["error"] = outcome.startError;
            failure.detail = "cannot start the extension: " + outcome.startError;
            break;
    }
    return failure;
}

}  // namespace

HostController::HostController(HostConfiguration configuration)
    : configuration_(std::move(configuration)),
      scheduler_(ReloadBudget(configuration_.budget), ReloadSpacing{configuration_.clock.speed()}),
      runner_(configuration_.extension.launcher, configuration_.limits) {
    state_.settings = configuration_.pictures;
    state_.budgetLimit = configuration_.budget;
    state_.budgetLeft = configuration_.budget;
}

HostController::~HostController() {
    // The children go first: their pictures' folders are removed after them.
    runner_.abandon();
}

void HostController::addObserver(HostObserver& observer) { observers_.push_back(&observer); }

void HostController::emit(std::string name, Json fields, std::string summary) {
    const HostEvent event{std::move(name), now(), realNow(), std::move(fields), std::move(summary)};
    for (HostObserver* observer : observers_) observer->hostEvent(event);
}

void HostController::tell(std::string name, Json fields, std::string summary) {
    emit(std::move(name), std::move(fields), std::move(summary));
}

bool HostController::start(Json extraFields) {
    if (started_) return true;
    started_ = true;
    // A time-lapse shows its start when the host starts, not when it was set up.
    configuration_.clock = configuration_.clock.startedAt(std::chrono::system_clock::now());
    const ExtensionBundle& extension = configuration_.extension;
    const Clock& clock = configuration_.clock;
    const contract::PictureSettings& pictures = state_.settings;
    Json fields{
        {"extension", extension.launcher.string()},
        {"appGroup", extension.appGroup ? Json(*extension.appGroup) : Json(nullptr)},
        {"snapshotFile", extension.snapshotFile() ? Json(extension.snapshotFile()->string()) : Json(nullptr)},
        {"clockSpeed", clock.speed()},
        {"budget", configuration_.budget ? Json(*configuration_.budget) : Json("unlimited")},
        {"memoryLimitBytes", configuration_.limits.footprintBytes},
        {"timeLimitSeconds", static_cast<double>(configuration_.limits.time.count()) / 1000},
        {"families", pictures.families},
        {"schemes", pictures.schemes},
        {"scale", pictures.scale},
        {"renderingMode", pictures.renderingMode ? Json(*pictures.renderingMode) : Json(nullptr)},
        {"redacted", pictures.redacted}};
    for (const auto& [key, value] : extraFields.items()) fields[key] = value;
    std::string summary = "host started: " + extension.launcher.string();
    std::ostringstream speed;
    speed << clock.speed();
    summary += clock.isRealTime() ? ", real time"
                                  : ", time-lapse from " + isoWithMilliseconds(now()) + " at " + speed.str() + "x";
    if (!extension.snapshotFile()) summary += "; no app group, so no snapshot file to watch";
    emit("start", std::move(fields), std::move(summary));

    const fs::path scratchParent =
        configuration_.scratchParent.empty() ? fs::path(g_get_tmp_dir()) : configuration_.scratchParent;
    scratch_ = PictureFolder::createUnique(scratchParent, "quellin-host-");
    if (!scratch_) {
        emit("stop", Json{{"reason", "no scratch folder"}, {"folder", scratchParent.string()}},
             "cannot make a folder for pictures in " + scratchParent.string());
        stopped_ = true;
        return false;
    }
    if (const std::optional<fs::path> container = extension.container) {
        watch_ = std::make_unique<ContainerWatch>(*container, std::string(contract::kSnapshotFileName),
                                                  configuration_.coalescingWindow,
                                                  [this](const FileChange& change) { fileChanged(change); });
    }
    const Date at = now();
    apply(scheduler_.start(at), at);
    return true;
}

void HostController::stop(const std::string& why) {
    if (stopped_) return;
    stopped_ = true;
    Json fields{{"reason", why}, {"killedRequest", nullptr}};
    std::string summary = "host stopped (" + why + ")";
    if (inFlight_) {
        fields["killedRequest"] = inFlight_->request;
        summary += "; request " + std::to_string(inFlight_->request) + " killed";
    }
    runner_.abandon();
    inFlight_.reset();
    watch_.reset();
    wakeTimer_.reset();
    emit("stop", std::move(fields), std::move(summary));
}

void HostController::changeSettings(contract::PictureSettings settings) {
    if (stopped_ || settings == state_.settings) return;
    state_.settings = std::move(settings);
    if (!started_) return;
    const Date at = now();
    apply(scheduler_.settingsChanged(at), at);
}

void HostController::apply(const SchedulerStep& step, Date at) {
    if (stopped_) return;
    if (step.show) showEntry(*step.show);
    if (step.deferred) {
        const Deferral& deferral = *step.deferred;
        emit("reloadDeferred",
             Json{{"reason", reasonName(deferral.reason)},
                  {"budgetLeft", deferral.budgetLeft},
                  {"until", isoWithMilliseconds(deferral.until)}},
             "reload (" + std::string(reasonName(deferral.reason)) + ") deferred until " +
                 isoWithMilliseconds(deferral.until) + ": the daily budget is spent; the last pictures stay");
    }
    if (step.send) sendRequest(*step.send, at);
    rearmTimer();
    refreshState();
}

void HostController::refreshState() {
    const Date at = now();
    state_.nextReload = scheduler_.nextReload();
    state_.budgetLeft = scheduler_.budgetLeft(at);
    state_.entryOnShow = scheduler_.entryOnShow();
    state_.runningRequest = inFlight_ ? std::optional<int>(inFlight_->request) : std::nullopt;
    for (HostObserver* observer : observers_) observer->stateChanged(state_);
}

void HostController::rearmTimer() {
    wakeTimer_.reset();
    const std::optional<Date> wake = scheduler_.nextWakeUp();
    if (!wake || stopped_) return;
    const std::chrono::nanoseconds delay =
        configuration_.clock.realDelayUntil(*wake, std::chrono::system_clock::now());
    // Rounded up to the timer's millisecond, so it never fires before the clock is there.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(delay);
    wakeTimer_ = addTimer(milliseconds, [this] {
        const Date at = now();
        apply(scheduler_.wake(at), at);
        return false;
    });
}

void HostController::sendRequest(RequestReason reason, Date at) {
    InFlight request;
    request.request = nextRequest_++;
    request.reason = reason;
    // The time the budget counted the request at is the time the extension is asked at.
    request.askedAt = at;
    request.settings = state_.settings;
    request.folder = PictureFolder::create(scratch_->path() / ("request-" + std::to_string(request.request)));
    const std::string number = std::to_string(request.request);
    if (!request.folder) {
        RunOutcome outcome;
        outcome.ending = RunOutcome::Ending::cannotStart;
        outcome.startError = "cannot make the picture folder in " + scratch_->path().string();
        requestFailed(std::move(request), outcome, {});
        return;
    }
    std::vector<std::string> arguments =
        contract::timelineWithPicturesArguments(request.settings, request.askedAt, request.folder->path());
    Json commandLine = Json::array({configuration_.extension.launcher.string()});
    for (const std::string& argument : arguments) commandLine.push_back(argument);
    emit("requestSent",
         Json{{"request", request.request},
              {"reason", reasonName(reason)},
              {"now", isoWithMilliseconds(request.askedAt)},
              {"budgetLeft", scheduler_.budgetLeft(request.askedAt) ? Json(*scheduler_.budgetLeft(request.askedAt))
                                                                     : Json("unlimited")},
              {"arguments", std::move(commandLine)}},
         "request " + number + " sent (" + std::string(reasonName(reason)) + ")");
    inFlight_ = std::move(request);
    runner_.start(arguments, [this](RunOutcome outcome) { requestEnded(std::move(outcome)); });
}

void HostController::requestEnded(RunOutcome outcome) {
    InFlight request = std::move(*inFlight_);
    inFlight_.reset();
    if (!outcome.succeeded()) {
        requestFailed(std::move(request), outcome, {});
        return;
    }
    contract::TimelineAnswerReading reading = contract::readTimelineAnswer(outcome.standardOutput, request.settings, request.folder->path());
    if (!reading.answer) {
        requestFailed(std::move(request), outcome, reading.problem);
        return;
    }
    accept(std::move(request), outcome, std::move(*reading.answer));
}

void HostController::accept(InFlight request, const RunOutcome& outcome, contract::TimelineAnswer answer) {
    const std::string number = std::to_string(request.request);
    Json entryDates = Json::array();
    TimelineSchedule schedule;
    for (const contract::AnsweredEntry& entry : answer.entries) {
        entryDates.push_back(isoWithMilliseconds(entry.date));
        schedule.entryDates.push_back(entry.date);
    }
    schedule.policy = answer.reloadPolicy;
    std::string summary = "request " + number + " answered in " + std::to_string(outcome.elapsed.count()) + " ms: " +
                          std::to_string(answer.entries.size()) + (answer.entries.size() == 1 ? " entry" : " entries");
    if (answer.reloadPolicy.kind == contract::ReloadPolicy::Kind::after) {
        summary += ", reload at " + timeOfDay(answer.reloadPolicy.date);
    }
    if (outcome.peakFootprintBytes) summary += ", footprint " + megabytes(*outcome.peakFootprintBytes);
    emit("answered",
         Json{{"request", request.request},
              {"entries", std::move(entryDates)},
              {"reloadAfter", policyField(answer.reloadPolicy)},
              {"footprintBytes", footprintField(outcome.peakFootprintBytes)},
              {"elapsedMs", outcome.elapsed.count()}},
         std::move(summary));

    // Only a refusal of a file that is there (or of no app group) is news: no file is no fault.
    state_.snapshotProblem.reset();
    if (answer.snapshotProblem && answer.snapshotProblem->reason != "noFile") {
        const contract::SnapshotProblem& problem = *answer.snapshotProblem;
        Json fields{{"request", request.request}, {"reason", problem.reason}, {"message", problem.message}};
        if (problem.byte) fields["byte"] = *problem.byte;
        if (problem.member) fields["member"] = *problem.member;
        if (problem.expected) fields["expected"] = *problem.expected;
        if (problem.size) fields["size"] = *problem.size;
        emit("snapshotProblem", std::move(fields), "the widget shows the empty snapshot: " + problem.message);
        state_.snapshotProblem = problem;
    }

    // The old pictures go only after every surface has taken the new ones (in showEntry).
    retiredFolder_ = std::exchange(shownFolder_, std::move(request.folder));
    state_.timeline = ShownTimeline{request.request, request.askedAt, request.settings, std::move(answer.entries),
                                    answer.reloadPolicy};
    const Date at = now();
    apply(scheduler_.answered(at, schedule), at);
}

void HostController::requestFailed(InFlight request, const RunOutcome& outcome, const std::string& badAnswer) {
    const FailureDescription described = describeFailure(outcome, badAnswer, configuration_.limits);
    FailureReport failure{request.request, now(), described.reason, described.detail};
    Json fields{{"request", request.request}};
    for (const auto& [key, value] : described.fields.items()) fields[key] = value;
    fields["reason"] = failure.reason;
    fields["elapsedMs"] = outcome.elapsed.count();
    fields["stderr"] = outcome.standardError;
    fields["keptPictures"] = state_.timeline.has_value();
    emit("requestFailed", std::move(fields),
         "request " + std::to_string(request.request) + " failed: " + failure.detail +
             (state_.timeline ? "; the last pictures stay" : ""));
    state_.lastFailure = std::move(failure);
    request.folder.reset();
    const Date at = now();
    apply(scheduler_.failed(at), at);
}

void HostController::showEntry(std::size_t entry) {
    if (!state_.timeline || entry >= state_.timeline->entries.size()) return;
    state_.entryOnShow = entry;
    const ShownTimeline& timeline = *state_.timeline;
    const contract::AnsweredEntry& shown = timeline.entries[entry];
    std::optional<Date> until;
    for (const contract::AnsweredEntry& other : timeline.entries) {
        if (other.date > shown.date && (!until || other.date < *until)) until = other.date;
    }
    // The surfaces put the pictures in place first, so that whoever reads "entryShown" finds
    // them there.
    for (HostObserver* observer : observers_) observer->picturesChanged(state_);
    Json pictures = Json::object();
    for (const contract::AnsweredPicture& picture : shown.pictures) {
        pictures[picture.family + "-" + picture.scheme] = picture.file.string();
    }
    emit("entryShown",
         Json{{"request", timeline.request},
              {"entry", entry},
              {"date", isoWithMilliseconds(shown.date)},
              {"until", until ? Json(isoWithMilliseconds(*until)) : Json(nullptr)},
              // Which report is on show: the snapshot as the extension read it for this entry.
              {"snapshot", Json::parse(shown.snapshotDocument, nullptr, /*allow_exceptions=*/false)},
              {"pictures", std::move(pictures)}},
         "entry " + std::to_string(entry) + " of request " + std::to_string(timeline.request) + " on show" +
             (until ? " until " + timeOfDay(*until) : ""));
    // Removing a folder of just-written pictures takes longer than putting the new ones in
    // place (about 12 ms for ten on a busy disk), so it waits until they are told.
    retiredFolder_.reset();
}

void HostController::fileChanged(const FileChange& change) {
    if (stopped_) return;
    const std::string what(changeName(change.kind));
    emit("fileChanged",
         Json{{"file", configuration_.extension.snapshotFile().value_or(fs::path()).string()},
              {"change", what},
              {"folded", change.folded}},
         "snapshot file " + what + (change.folded > 1 ? " (" + std::to_string(change.folded) + " changes)" : ""));
    const Date at = now();
    apply(scheduler_.fileChanged(at), at);
}

void HostController::tap(const std::string& family, const std::string& scheme, contract::TapPoint point,
                         std::function<void(std::optional<std::string>)> done) {
    // Answered from the picture on show, which carries its links: no process, and always the
    // snapshot that is drawn, even when the file has changed since.
    const contract::AnsweredPicture* picture = stopped_ ? nullptr : state_.pictureOnShow(family, scheme);
    if (picture == nullptr) {
        done(std::nullopt);
        return;
    }
    const std::optional<contract::WidgetFamily> shapeOf = contract::widgetFamilyNames.valueNamed(family);
    const bool onWidget =
        shapeOf && contract::widgetShapeContains(*shapeOf, contract::defaultDeviceSizes(), point.x, point.y);
    const std::optional<std::string> url = onWidget ? picture->urlAt(point.x, point.y) : std::nullopt;
    emit("tap",
         Json{{"family", family},
              {"scheme", scheme},
              {"at", Json::array({point.x, point.y})},
              {"entry", *state_.entryOnShow},
              {"url", url ? Json(*url) : Json(nullptr)}},
         "tap on " + family + ": " + (url ? "opens " + *url : "opens nothing"));
    done(url);
}

}  // namespace host
