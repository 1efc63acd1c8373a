#include "host/ExtensionRunner.hpp"

#include <algorithm>
#include <csignal>
#include <optional>

#include "host/GLibHandles.hpp"
#include "host/ProcessFootprint.hpp"

namespace host {

namespace {

using Ending = RunOutcome::Ending;
constexpr gsize kReadChunk = 64 * 1024;
/// After the child has ended, how long its pipes may stay open (held by a grandchild) before
/// the host stops reading them.
constexpr std::chrono::milliseconds kPipeGrace{500};
/// A precise footprint reading is taken whenever the cheap estimate has grown by this much, or
/// by an eighth when that is more: about 25 readings on the way to a 30 MB footprint.
constexpr std::uint64_t kSmallestEstimateStep = 256u << 10;

}  // namespace

struct ExtensionRunner::Run {
    ExtensionRunner* owner = nullptr;  // null once abandoned
    Completion completion;
    RunLimits limits;
    GObjectPtr<GSubprocess> process;
    GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    std::optional<ProcessFootprint> footprint;
    std::uint64_t estimateLastChecked = 0;
    bool checkedOnce = false;
    MainLoopSource timeLimitTimer, samplingTimer, graceTimer, startFailure;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    RunOutcome outcome;
    std::optional<Ending> killedFor;
    bool exited = false, outputDone = false, errorDone = false, finished = false;

    void stopTimers() {
        timeLimitTimer.reset();
        samplingTimer.reset();
        graceTimer.reset();
        startFailure.reset();
    }
    /// Reports the outcome once the child has ended and both pipes are drained.
    static void finishIfDone(const std::shared_ptr<Run>& run);
};

namespace {

using RunRef = std::shared_ptr<ExtensionRunner::Run>;

gpointer box(const RunRef& run) { return new RunRef(run); }
RunRef unbox(gpointer boxed) {
    const std::unique_ptr<RunRef> owned(static_cast<RunRef*>(boxed));
    return *owned;
}

void kill(ExtensionRunner::Run& run, Ending reason) {
    if (run.killedFor || run.exited || !run.process) return;
    run.killedFor = reason;
    g_subprocess_force_exit(run.process.get());
}

}  // namespace

void ExtensionRunner::Run::finishIfDone(const RunRef& run) {
    if (run->finished || !run->exited || !run->outputDone || !run->errorDone) return;
    run->finished = true;
    run->stopTimers();
    RunOutcome& outcome = run->outcome;
    outcome.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            run->startedAt);
    if (run->killedFor) {
        outcome.ending = *run->killedFor;
    } else if (run->process && g_subprocess_get_if_signaled(run->process.get())) {
        outcome.ending = Ending::signalled;
        outcome.signal = g_subprocess_get_term_sig(run->process.get());
    } else if (run->process) {
        outcome.ending = Ending::exited;
        outcome.exitStatus = g_subprocess_get_exit_status(run->process.get());
    }
    ExtensionRunner* owner = std::exchange(run->owner, nullptr);
    if (owner == nullptr) return;  // abandoned: nobody waits for it
    Completion completion = std::move(run->completion);
    owner->run_.reset();  // the completion may start the next run
    completion(std::move(outcome));
}

namespace {

void finishIfDone(const RunRef& run) { ExtensionRunner::Run::finishIfDone(run); }

void readMore(const RunRef& run, bool standardOutput);

void onRead(GObject* source, GAsyncResult* result, gpointer boxed, bool standardOutput) {
    const RunRef run = unbox(boxed);
    GError* rawError = nullptr;
    const GBytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &rawError));
    const GErrorPtr error(rawError);
    bool& done = standardOutput ? run->outputDone : run->errorDone;
    gsize size = 0;
    const auto* data = bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : nullptr;
    if (!bytes || size == 0 || run->finished) {
        done = true;
        finishIfDone(run);
        return;
    }
    if (standardOutput) {
        run->outcome.standardOutput.append(data, size);
    } else {
        std::string& kept = run->outcome.standardError;
        kept.append(data, size);
        if (kept.size() > ExtensionRunner::kKeptErrorBytes) kept.erase(0, kept.size() - ExtensionRunner::kKeptErrorBytes);
    }
    if (standardOutput && run->outcome.standardOutput.size() > run->limits.outputBytes) {
        kill(*run, Ending::outputTooLarge);
        done = true;
        finishIfDone(run);
        return;
    }
    readMore(run, standardOutput);
}

/// Runs in the child between fork and exec: the host ignores SIGPIPE for itself, and an
/// ignored signal would stay ignored across exec.
void restoreDefaultSignals(gpointer) { ::signal(SIGPIPE, SIG_DFL); }

void onOutput(GObject* source, GAsyncResult* result, gpointer boxed) { onRead(source, result, boxed, true); }
void onError(GObject* source, GAsyncResult* result, gpointer boxed) { onRead(source, result, boxed, false); }

void readMore(const RunRef& run, bool standardOutput) {
    GInputStream* stream = standardOutput ? g_subprocess_get_stdout_pipe(run->process.get())
                                          : g_subprocess_get_stderr_pipe(run->process.get());
    g_input_stream_read_bytes_async(stream, kReadChunk, G_PRIORITY_DEFAULT, run->cancellable.get(),
                                    standardOutput ? onOutput : onError, box(run));
}

void onExit(GObject* source, GAsyncResult* result, gpointer boxed) {
    const RunRef run = unbox(boxed);
    GError* rawError = nullptr;
    g_subprocess_wait_finish(G_SUBPROCESS(source), result, &rawError);
    const GErrorPtr error(rawError);
    run->exited = true;
    run->timeLimitTimer.reset();
    run->samplingTimer.reset();
    if (!run->outputDone || !run->errorDone) {
        // A grandchild may hold the pipes open; the answer is complete when the child ends.
        const std::weak_ptr<ExtensionRunner::Run> weak = run;
        run->graceTimer = addTimer(kPipeGrace, [weak] {
            if (const RunRef alive = weak.lock()) g_cancellable_cancel(alive->cancellable.get());
            return false;
        });
    }
    finishIfDone(run);
}

/// Reads the cheap estimate; takes a precise reading when it has grown or nears the cap, and
/// kills the child when the precise footprint is over the cap.
bool sampleFootprint(ExtensionRunner::Run& run) {
    if (run.exited || run.killedFor || !run.footprint) return false;
    const std::optional<std::uint64_t> estimate = run.footprint->anonymousMemory();
    if (!estimate) return true;
    const std::uint64_t step = std::max(kSmallestEstimateStep, run.estimateLastChecked / 8);
    const bool grown = *estimate >= run.estimateLastChecked + step;
    if (run.checkedOnce && !grown && *estimate <= run.limits.footprintBytes) return true;
    run.checkedOnce = true;
    run.estimateLastChecked = std::max(run.estimateLastChecked, *estimate);
    const std::optional<std::uint64_t> footprint = run.footprint->footprint();
    if (!footprint) return true;
    run.outcome.peakFootprintBytes = std::max(run.outcome.peakFootprintBytes.value_or(0), *footprint);
    if (*footprint > run.limits.footprintBytes) {
        kill(run, Ending::memoryCap);
        return false;
    }
    return true;
}

}  // namespace

ExtensionRunner::ExtensionRunner(std::filesystem::path executable, RunLimits limits)
    : executable_(std::move(executable)), limits_(limits) {}

ExtensionRunner::~ExtensionRunner() { abandon(); }

int ExtensionRunner::processId() const {
    if (!run_ || !run_->process || run_->exited) return 0;
    const gchar* identifier = g_subprocess_get_identifier(run_->process.get());
    return identifier != nullptr ? std::atoi(identifier) : 0;
}

void ExtensionRunner::abandon() {
    if (!run_) return;
    const RunRef run = std::exchange(run_, nullptr);
    run->owner = nullptr;
    run->completion = nullptr;
    kill(*run, Ending::signalled);
    g_cancellable_cancel(run->cancellable.get());
    run->stopTimers();
}

bool ExtensionRunner::start(const std::vector<std::string>& arguments, Completion completion) {
    if (run_) return false;
    auto run = std::make_shared<Run>();
    run->owner = this;
    run->completion = std::move(completion);
    run->limits = limits_;

    std::vector<const gchar*> argv{executable_.c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    // Standard input stays /dev/null: the extension reads no input from the host.
    const GObjectPtr<GSubprocessLauncher> launcher(
        g_subprocess_launcher_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                                G_SUBPROCESS_FLAGS_STDERR_PIPE)));
    g_subprocess_launcher_set_child_setup(launcher.get(), restoreDefaultSignals, nullptr, nullptr);
    GError* rawError = nullptr;
    run->process.reset(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), &rawError));
    const GErrorPtr error(rawError);
    run_ = run;
    if (!run->process) {
        run->outcome.ending = Ending::cannotStart;
        run->outcome.startError = error ? error->message : "unknown error";
        run->exited = run->outputDone = run->errorDone = true;
        // Reported from the main loop, as every other ending is, never from inside start().
        const std::weak_ptr<Run> weak = run;
        run->startFailure = addIdle([weak] {
            if (const RunRef alive = weak.lock()) finishIfDone(alive);
        });
        return true;
    }

    if (const gchar* identifier = g_subprocess_get_identifier(run->process.get())) {
        run->footprint.emplace(std::atoi(identifier));
    }
    g_subprocess_wait_async(run->process.get(), nullptr, onExit, box(run));
    readMore(run, /*standardOutput=*/true);
    readMore(run, /*standardOutput=*/false);

    const std::weak_ptr<Run> weak = run;
    run->timeLimitTimer = addTimer(limits_.time, [weak] {
        if (const RunRef alive = weak.lock()) kill(*alive, Ending::timeLimit);
        return false;
    });
    // The footprint is read only while a child runs, so an idle host wakes for nothing.
    run->samplingTimer = addTimer(limits_.samplingInterval, [weak] {
        const RunRef alive = weak.lock();
        return alive && sampleFootprint(*alive);
    });
    return true;
}

}  // namespace host
