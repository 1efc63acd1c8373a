#include "host/ExtensionRunner.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "host/FootprintSampler.hpp"
#include "host/GLibHandles.hpp"
#include "host/sandbox/SandboxLaunch.hpp"
#include "host/sandbox/SandboxProbe.hpp"
#include "host/sandbox/SeccompFilter.hpp"

namespace host {

namespace {

using Ending = RunOutcome::Ending;
constexpr gsize kReadChunk = 64 * 1024;
/// After the child has ended, how long its pipes may stay open (held by a grandchild) before
/// the host stops reading them.
constexpr std::chrono::milliseconds kPipeGrace{500};

}  // namespace

struct ExtensionRunner::Run {
    ExtensionRunner* owner = nullptr;  // null once abandoned
    Completion completion;
    RunLimits limits;
    GObjectPtr<GSubprocess> process;
    GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    /// The child's process id, which is also its process group's; 0 when it did not start.
    int pid = 0;
    /// Watches the footprint from a thread of its own while the child runs; stopped, and its
    /// findings taken, on the main loop once the child has ended.
    std::optional<FootprintSampler> sampler;
    FootprintFindings footprint;
    /// The sandbox it runs in, and what the sandbox says once the child has ended.
    std::optional<sandbox::SandboxLaunch> launch;
    MainLoopSource timeLimitTimer, graceTimer, startFailure;
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    RunOutcome outcome;
    std::optional<Ending> killedFor;
    bool exited = false, outputDone = false, errorDone = false, finished = false;

    void stopTimers() {
        timeLimitTimer.reset();
        graceTimer.reset();
        startFailure.reset();
    }
    /// Reports the outcome once the child has ended and both pipes are drained.
    static void finishIfDone(const std::shared_ptr<Run>& run);
};

namespace {

using RunRef = std::shared_ptr<ExtensionRunner::Run>;

gpointer box(const RunRef& run) {
    return new RunRef(run);
}
RunRef unbox(gpointer boxed) {
    const std::unique_ptr<RunRef> owned(static_cast<RunRef*>(boxed));
    return *owned;
}

/// Kills every process of the request's group. The group's id stays reserved while any member
/// (a zombie leader included) remains; once none does, the id comes back only after the process
/// ids have wrapped around, so this never reaches another program's group in practice.
void killGroup(const ExtensionRunner::Run& run) {
    if (run.pid > 0) ::kill(-run.pid, SIGKILL);
}

/// True when the child has ended, whether or not the main loop has heard of it yet: its exit
/// may wait in the queue behind the timer that is about to blame it.
bool hasEnded(const ExtensionRunner::Run& run) {
    if (run.exited) return true;
    if (run.pid <= 0) return false;
    siginfo_t info{};
    // WNOWAIT leaves the child to GLib, which reaps it; ECHILD means GLib already has.
    if (::waitid(P_PID, static_cast<id_t>(run.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return true;
    return info.si_pid != 0;
}

void kill(ExtensionRunner::Run& run, Ending reason) {
    if (run.killedFor || !run.process) return;
    // A child that ended on its own before the limit struck is reported by how it ended.
    if (hasEnded(run)) return;
    run.killedFor = reason;
    killGroup(run);
    g_subprocess_force_exit(run.process.get());
}

}  // namespace

void ExtensionRunner::Run::finishIfDone(const RunRef& run) {
    if (run->finished || !run->exited || !run->outputDone || !run->errorDone) return;
    run->finished = true;
    run->stopTimers();
    RunOutcome& outcome = run->outcome;
    outcome.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - run->startedAt);
    outcome.peakFootprintBytes = run->footprint.peakBytes;
    outcome.peakTasks = run->footprint.peakTasks;
    // The main loop's own limits never blame a child that has already ended, so once the
    // sampler's kill has landed they claim nothing; only when both struck at the same moment
    // is the main loop's limit reported, and both are true.
    // Only a child that ran can have failed to enter its sandbox; one that never started says
    // why itself.
    const std::optional<std::string> sandboxProblem =
        run->launch && run->process ? run->launch->problemAfterRun(outcome.standardError)
                                    : std::nullopt;
    if (run->killedFor) {
        outcome.ending = *run->killedFor;
    } else if (run->footprint.killedOverCap) {
        outcome.ending = Ending::memoryCap;
    } else if (run->footprint.killedOverTaskLimit) {
        outcome.ending = Ending::taskLimit;
    } else if (sandboxProblem) {
        // Whatever the child printed, it is no answer: the sandbox did not hold, or not as asked.
        outcome.ending = Ending::cannotStart;
        outcome.startError = *sandboxProblem;
    } else if (run->process && g_subprocess_get_if_signaled(run->process.get())) {
        outcome.ending = Ending::signalled;
        outcome.signal = g_subprocess_get_term_sig(run->process.get());
    } else if (run->process) {
        const int status = g_subprocess_get_exit_status(run->process.get());
        if (const std::optional<int> signal =
                run->launch ? run->launch->signalOfExitStatus(status) : std::nullopt) {
            outcome.ending = Ending::signalled;
            outcome.signal = *signal;
        } else {
            outcome.ending = Ending::exited;
            outcome.exitStatus = status;
        }
    }
    ExtensionRunner* owner = std::exchange(run->owner, nullptr);
    if (owner == nullptr) return;  // abandoned: nobody waits for it
    Completion completion = std::move(run->completion);
    owner->run_.reset();  // the completion may start the next run
    completion(std::move(outcome));
}

namespace {

void finishIfDone(const RunRef& run) {
    ExtensionRunner::Run::finishIfDone(run);
}

void readMore(const RunRef& run, bool standardOutput);

void onRead(GObject* source, GAsyncResult* result, gpointer boxed, bool standardOutput) {
    const RunRef run = unbox(boxed);
    GError* rawError = nullptr;
    const GBytesPtr bytes(
        g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &rawError));
    const GErrorPtr error(rawError);
    bool& done = standardOutput ? run->outputDone : run->errorDone;
    gsize size = 0;
    const auto* data =
        bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : nullptr;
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
        if (kept.size() > ExtensionRunner::kKeptErrorBytes)
            kept.erase(0, kept.size() - ExtensionRunner::kKeptErrorBytes);
    }
    if (standardOutput && run->outcome.standardOutput.size() > run->limits.outputBytes) {
        kill(*run, Ending::outputTooLarge);
        done = true;
        finishIfDone(run);
        return;
    }
    readMore(run, standardOutput);
}

/// What the child sets up before it runs the program.
struct ChildSetup {
    pid_t host = 0;
    /// True in a sandbox: a crash writes no core file (none outside the picture folder).
    bool sandboxed = false;
};

/// Runs in the child between fork and exec, so only async-signal-safe calls.
void setUpChild(gpointer data) {
    const auto* setup = static_cast<const ChildSetup*>(data);
    // The host ignores SIGPIPE for itself, and an ignored signal would stay ignored across exec.
    ::signal(SIGPIPE, SIG_DFL);
    // A group of its own, so that whatever the request starts is killed with it.
    ::setpgid(0, 0);
    if (setup->sandboxed) {
        const rlimit noCoreFile{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCoreFile);
    }
    // The child dies with the host. The host may have died before this line: the child then
    // already belongs to another parent, and ends itself.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != setup->host) ::raise(SIGKILL);
}

void onOutput(GObject* source, GAsyncResult* result, gpointer boxed) {
    onRead(source, result, boxed, true);
}
void onError(GObject* source, GAsyncResult* result, gpointer boxed) {
    onRead(source, result, boxed, false);
}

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
    // The sampler has already woken at the exit (or ended when it killed the group), so this
    // waits for nothing; its findings are read only once its thread has ended.
    if (run->sampler) {
        run->footprint = run->sampler->stop();
        run->sampler.reset();
    }
    // What the request started ends with it: nothing may run on unwatched and uncapped.
    killGroup(*run);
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

}  // namespace

ExtensionRunner::ExtensionRunner(std::filesystem::path executable, RunLimits limits,
                                 sandbox::SandboxKind sandbox)
    : executable_(std::move(executable)), limits_(limits), sandbox_(sandbox) {}

bool ExtensionRunner::prepareSandbox() {
    if (sandboxPrepared_) return sandboxProblem_.empty();
    sandboxPrepared_ = true;
    if (sandbox_ != sandbox::SandboxKind::bubblewrap) return true;
    bubblewrap_ = sandbox::bubblewrapProgram();
    if (!bubblewrap_) {
        sandboxProblem_ = "no bwrap on the PATH (Debian: bubblewrap)";
        return false;
    }
    sandbox::SeccompProgram program = sandbox::bubblewrapSeccompProgram();
    sandboxProblem_ = std::move(program.problem);
    seccompProgram_ = std::move(program.instructions);
    return sandboxProblem_.empty();
}

ExtensionRunner::~ExtensionRunner() {
    abandon();
}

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
    // Also when the first process has ended and left others of its group behind.
    if (!run->finished) killGroup(*run);
    g_cancellable_cancel(run->cancellable.get());
    run->stopTimers();
    run->sampler.reset();
}

namespace {

/// Reports `run` as unable to start, from the main loop, as every other ending is, never from
/// inside start().
void reportCannotStart(const RunRef& run, std::string why) {
    run->outcome.ending = Ending::cannotStart;
    run->outcome.startError = std::move(why);
    run->exited = run->outputDone = run->errorDone = true;
    const std::weak_ptr<ExtensionRunner::Run> weak = run;
    run->startFailure = addIdle([weak] {
        if (const RunRef alive = weak.lock()) finishIfDone(alive);
    });
}

}  // namespace

bool ExtensionRunner::start(const std::vector<std::string>& arguments, Completion completion,
                            const sandbox::SandboxPolicy& policy) {
    if (run_) return false;
    auto run = std::make_shared<Run>();
    run->owner = this;
    run->completion = std::move(completion);
    run->limits = limits_;
    run_ = run;

    std::string problem;
    if (!prepareSandbox()) {
        reportCannotStart(run, "cannot set up the bubblewrap sandbox: " + sandboxProblem_);
        return true;
    }
    run->launch =
        sandbox::SandboxLaunch::prepare(sandbox_, executable_, arguments, policy,
                                        bubblewrap_.value_or(""), seccompProgram_, problem);
    if (!run->launch) {
        reportCannotStart(run, "cannot set up the " +
                                   std::string(sandbox::sandboxKindNames.nameOf(sandbox_)) +
                                   " sandbox: " + problem);
        return true;
    }

    std::vector<const gchar*> argv;
    for (const std::string& argument : run->launch->commandLine()) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    // Standard input stays /dev/null: the extension reads no input from the host.
    const GObjectPtr<GSubprocessLauncher> launcher(
        g_subprocess_launcher_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                                G_SUBPROCESS_FLAGS_STDERR_PIPE)));
    const bool sandboxed = sandbox_ != sandbox::SandboxKind::none;
    std::vector<const gchar*> environment;
    if (const auto& variables = run->launch->environment()) {
        for (const std::string& variable : *variables) environment.push_back(variable.c_str());
        environment.push_back(nullptr);
        g_subprocess_launcher_set_environ(launcher.get(), const_cast<gchar**>(environment.data()));
    }
    // Somewhere the view holds, whatever the host's own folder is.
    if (sandboxed) g_subprocess_launcher_set_cwd(launcher.get(), "/");
    for (sandbox::InheritedDescriptor& inherited : run->launch->inherited()) {
        // GLib takes over a copy and closes it once the child has it; ours closes with `run`.
        const int copy = ::fcntl(inherited.descriptor.get(), F_DUPFD_CLOEXEC, 0);
        if (copy < 0) {
            reportCannotStart(run, "cannot hand the sandbox its descriptors");
            return true;
        }
        g_subprocess_launcher_take_fd(launcher.get(), copy, inherited.target);
    }
    // Read by the child between fork and exec, which happen inside the spawn below.
    ChildSetup setup{::getpid(), sandboxed};
    g_subprocess_launcher_set_child_setup(launcher.get(), setUpChild, &setup, nullptr);
    GError* rawError = nullptr;
    run->process.reset(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), &rawError));
    const GErrorPtr error(rawError);
    // The child has its copies: the host's own ends of what it only hands over go now.
    run->launch->inherited().clear();
    if (!run->process) {
        reportCannotStart(run, error ? error->message : "unknown error");
        return true;
    }

    if (const gchar* identifier = g_subprocess_get_identifier(run->process.get())) {
        run->pid = std::atoi(identifier);
        // The footprint is read only while a child runs, so an idle host wakes for nothing.
        RequestMembership membership;
        membership.leader = run->pid;
        membership.sandboxNamespace = sandbox_ == sandbox::SandboxKind::bubblewrap;
        membership.scratchFolders = run->launch->scratchFolders();
        run->sampler.emplace(std::move(membership), limits_);
    }
    g_subprocess_wait_async(run->process.get(), nullptr, onExit, box(run));
    readMore(run, /*standardOutput=*/true);
    readMore(run, /*standardOutput=*/false);

    const std::weak_ptr<Run> weak = run;
    run->timeLimitTimer = addTimer(limits_.time, [weak] {
        if (const RunRef alive = weak.lock()) kill(*alive, Ending::timeLimit);
        return false;
    });
    return true;
}

}  // namespace host
