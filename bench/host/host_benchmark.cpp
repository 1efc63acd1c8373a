// Whole-process benchmarks of the live host: the real quellin-host against the real extension
// bundle, with a scratch XDG_DATA_HOME and output folder.
//   BM_HostReloadLatency   the rename of a new snapshot into the container to the new pictures
//                          in place (the host tells "entryShown" only once they are), per change
//   BM_ExtensionRender     one run of the extension's own render of the same families, the
//                          yardstick of the latency
//   BM_HostIdleCpu         the host's CPU time (all its threads) over 60 real seconds with
//                          nothing to do, clock at real speed
//   BM_RequestFootprint    the request's footprint as the host reports it (the sandbox's own
//                          processes count), for the two-entry timeline with pictures of all
//                          five families in both schemes, in each sandbox this machine makes
//   BM_SandboxCost         what each sandbox adds to a request and to the reload latency: the
//                          hosts of every sandbox and of none take turns, one change each, and
//                          each turn's difference to none is one pair; medians of the pairs
//   BM_HostShare           the reload latency against the very request the host makes
//                          (`timeline --pictures`, the same families, scheme and scale) run
//                          alone, paired change by change: under bubblewrap, the request alone
//                          in the same sandbox, and with --sandbox none, the request bare
// QUELLIN_HOST_BENCH_EXTENSION names another extension bundle, for instance a rigged one, to
// see the host's own share of the latency.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "contract/Request.hpp"
#include "host/ExtensionBundle.hpp"
#include "host/ExtensionSandbox.hpp"
#include "host/sandbox/SandboxLaunch.hpp"
#include "host/sandbox/SandboxProbe.hpp"
#include "host/sandbox/SeccompFilter.hpp"
#include "support/ChildProcess.hpp"
#include "support/RunningHost.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunningHost;
using namespace std::chrono_literals;

constexpr const char* kFamilies =
    "systemSmall,systemMedium,accessoryInline,accessoryCircular,accessoryRectangular";

fs::path extensionBundle() {
    if (const char* given = std::getenv("QUELLIN_HOST_BENCH_EXTENSION")) return given;
    return QUELLIN_APPEX_DIR;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double secondsSince2001() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() - 978'307'200.0;
}

/// The companion app's write: the document beside the file, then renamed over it.
void replaceSnapshot(const fs::path& file, double progress) {
    const json document{{"updatedAt", secondsSince2001()},
                        {"status", "Spoofing"},
                        {"routeState", "running"},
                        {"hasRoute", true},
                        {"distance", "2.40 km"},
                        {"mode", "Walk"},
                        {"progress", progress},
                        {"remaining", 900},
                        {"appearance", "system"}};
    const fs::path beside = file.parent_path() / ".WidgetSnapshot.json.bench";
    std::ofstream(beside) << document.dump();
    fs::rename(beside, file);
}

/// The extension's app group, from its Info.plist, without a property-list library.
std::string appGroupOf(const fs::path& bundle) {
    std::ifstream info(bundle / "Info.plist");
    std::stringstream text;
    text << info.rdbuf();
    const std::string plist = text.str();
    const std::string key = "<key>QuellinAppGroup</key>";
    const std::size_t at = plist.find("<string>", plist.find(key));
    return plist.substr(at + 8, plist.find("</string>", at) - at - 8);
}

/// A host running for the benchmarks, with its own data and output folders.
struct HostSession {
    testing_support::TemporaryDirectory scratch;
    fs::path snapshotFile;
    std::unique_ptr<RunningHost> host;
    std::string error;

    explicit HostSession(std::vector<std::string> extra, const std::string& sandbox = "auto") {
        extra.insert(extra.end(), {"--sandbox", sandbox});
        const fs::path dataHome = scratch.path() / "data";
        snapshotFile =
            dataHome / "group-containers" / appGroupOf(extensionBundle()) / "WidgetSnapshot.json";
        fs::create_directories(snapshotFile.parent_path());
        replaceSnapshot(snapshotFile, 0.1);
        std::vector<std::string> arguments{"run",
                                           "--out",
                                           (scratch.path() / "out").string(),
                                           "--extension",
                                           extensionBundle().string(),
                                           "--budget",
                                           "unlimited",
                                           "--locale",
                                           "en_US",
                                           "--time-zone",
                                           "UTC"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        host = std::make_unique<RunningHost>(
            arguments, std::map<std::string, std::string>{{"XDG_DATA_HOME", dataHome.string()},
                                                          {"TMPDIR", scratch.path().string()}});
        if (!host->waitFor("entryShown", {{"request", 1}}, 30s)) {
            const auto failed = host->waitFor("requestFailed", json::object(), 1s);
            error = failed ? "the extension cannot answer the host: " +
                                 failed->value("stderr", failed->dump())
                           : "no picture on show: " + host->standardError();
        }
    }
};

void BM_HostReloadLatency(benchmark::State& state) {
    HostSession session({"--family", kFamilies, "--scheme", "light", "--scale", "2"});
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    int request = 1;
    std::vector<double> latencies, extensionTimes, hostShares;
    for (auto _ : state) {
        const std::size_t from = session.host->events().size();
        const auto start = std::chrono::steady_clock::now();
        replaceSnapshot(session.snapshotFile, (request % 10) / 10.0);
        const auto shown = session.host->waitFor("entryShown", {{"request", ++request}}, 30s, from);
        const auto end = std::chrono::steady_clock::now();
        if (!shown) {
            state.SkipWithError("no new pictures after a change");
            return;
        }
        const double latency = std::chrono::duration<double, std::milli>(end - start).count();
        state.SetIterationTime(latency / 1000);
        latencies.push_back(latency);
        if (const auto answered =
                session.host->waitFor("answered", {{"request", request}}, 1s, from)) {
            extensionTimes.push_back((*answered)["elapsedMs"].get<double>());
            hostShares.push_back(latency - extensionTimes.back());
        }
        // Past the coalescing window, so each change is one reload of its own.
        session.host->readFor(300ms);
    }
    state.counters["median_ms"] = median(latencies);
    state.counters["extension_ms"] = median(extensionTimes);
    state.counters["host_share_ms"] = median(hostShares);
}
BENCHMARK(BM_HostReloadLatency)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ExtensionRender(benchmark::State& state) {
    testing_support::TemporaryDirectory scratch;
    const fs::path dataHome = scratch.path() / "data";
    const fs::path file =
        dataHome / "group-containers" / appGroupOf(extensionBundle()) / "WidgetSnapshot.json";
    fs::create_directories(file.parent_path());
    replaceSnapshot(file, 0.35);
    const std::vector<std::string> arguments{(extensionBundle() / "quellin-widgets").string(),
                                             "render",
                                             "--family",
                                             "all",
                                             "--format",
                                             "png",
                                             "--out",
                                             (scratch.path() / "pictures").string(),
                                             "--scale",
                                             "2",
                                             "--locale",
                                             "en_US",
                                             "--time-zone",
                                             "UTC"};
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result =
            testing_support::runProcess(arguments, {{"XDG_DATA_HOME", dataHome.string()}});
        const auto end = std::chrono::steady_clock::now();
        if (result.exitStatus != 0) {
            state.SkipWithError(result.standardError.c_str());
            return;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.SetIterationTime(times.back() / 1000);
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK(BM_ExtensionRender)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

/// The CPU time of every thread of a process so far, from the scheduler's own account;
/// nothing when a thread's account cannot be read, so that an idle host and an unreadable
/// account never look alike.
std::optional<std::chrono::nanoseconds> cpuTime(int pid) {
    std::chrono::nanoseconds total{0};
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    int threads = 0;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long running = 0;
        if (!(schedstat >> running)) return std::nullopt;
        total += std::chrono::nanoseconds(running);
        ++threads;
    }
    if (error || threads == 0) return std::nullopt;
    return total;
}

void BM_HostIdleCpu(benchmark::State& state) {
    HostSession session({"--family", kFamilies, "--scheme", "light"});
    // A host whose extension cannot answer yet is idle just the same, until its retry.
    session.host->readFor(2s);
    for (auto _ : state) {
        const auto before = cpuTime(session.host->pid());
        session.host->readFor(60s);
        const auto after = cpuTime(session.host->pid());
        if (!before || !after) {
            state.SkipWithError(
                "the host's CPU time cannot be read from /proc/<pid>/task/*/schedstat");
            return;
        }
        state.counters["cpu_ms"] =
            std::chrono::duration<double, std::milli>(*after - *before).count();
        state.counters["events"] = static_cast<double>(session.host->events().size());
    }
}
BENCHMARK(BM_HostIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

/// The sandboxes the host is measured in: `none` first, as the floor of every pair.
constexpr const char* kSandboxes[] = {"none", "bubblewrap", "landlock"};

/// One change of the snapshot on `session`'s host: the reload latency (rename to pictures in
/// place) and the request's own time as the host measured it, in milliseconds; nothing when no
/// new pictures came.
std::optional<std::pair<double, double>> oneReload(HostSession& session, int& request,
                                                   double progress) {
    const std::size_t from = session.host->events().size();
    const auto start = std::chrono::steady_clock::now();
    replaceSnapshot(session.snapshotFile, progress);
    const auto shown = session.host->waitFor("entryShown", {{"request", ++request}}, 30s, from);
    const auto end = std::chrono::steady_clock::now();
    const auto answered = session.host->waitFor("answered", {{"request", request}}, 1s, from);
    if (!shown || !answered) return std::nullopt;
    // Past the coalescing window, so each change is one reload of its own.
    session.host->readFor(300ms);
    return std::pair{std::chrono::duration<double, std::milli>(end - start).count(),
                     (*answered)["elapsedMs"].get<double>()};
}

void BM_RequestFootprint(benchmark::State& state) {
    std::vector<std::pair<std::string, std::unique_ptr<HostSession>>> sessions;
    for (const char* sandbox : kSandboxes) {
        auto session = std::make_unique<HostSession>(
            std::vector<std::string>{"--family", "all", "--scheme", "light,dark", "--scale", "3"},
            sandbox);
        // A sandbox this machine cannot make is left out; the others are still measured.
        if (session->error.empty()) sessions.emplace_back(sandbox, std::move(session));
    }
    if (sessions.empty()) {
        state.SkipWithError("the extension answers the host in no sandbox");
        return;
    }
    std::map<std::string, double> largest;
    std::map<std::string, int> requests;
    for (auto _ : state) {
        for (auto& [sandbox, session] : sessions) {
            const std::size_t from = session->host->events().size();
            replaceSnapshot(session->snapshotFile, 0.5);
            // Request 1 was the host's first, at its start.
            const int request = ++requests.try_emplace(sandbox, 1).first->second;
            const auto told = session->host->waitFor("answered", {{"request", request}}, 30s, from);
            if (!told || (*told)["entries"].size() != 2 || (*told)["footprintBytes"].is_null()) {
                state.SkipWithError(
                    ("no two-entry answer with a footprint under " + sandbox).c_str());
                return;
            }
            largest[sandbox] = std::max(largest[sandbox], (*told)["footprintBytes"].get<double>());
            session->host->readFor(300ms);
        }
    }
    // The figure the summary reads is the default sandbox's, which is the first made here.
    state.counters["footprint_MB"] =
        (largest.contains("bubblewrap") ? largest["bubblewrap"] : largest.begin()->second) / 1e6;
    for (const auto& [sandbox, bytes] : largest)
        state.counters["footprint_MB_" + sandbox] = bytes / 1e6;
    state.counters["cap_MB"] = 30;
}
BENCHMARK(BM_RequestFootprint)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SandboxCost(benchmark::State& state) {
    struct Measured {
        std::string sandbox;
        std::unique_ptr<HostSession> session;
        int request = 1;
        std::vector<double> latencies, requestTimes, addedLatency, addedRequestTime;
    };
    std::vector<Measured> hosts;
    for (const char* sandbox : kSandboxes) {
        auto session = std::make_unique<HostSession>(
            std::vector<std::string>{"--family", kFamilies, "--scheme", "light", "--scale", "2"},
            sandbox);
        if (!session->error.empty()) {
            if (hosts.empty()) {
                state.SkipWithError(("no floor: --sandbox none: " + session->error).c_str());
                return;
            }
            continue;  // a sandbox this machine cannot make
        }
        Measured measured;
        measured.sandbox = sandbox;
        measured.session = std::move(session);
        hosts.push_back(std::move(measured));
    }
    int turn = 0;
    for (auto _ : state) {
        double total = 0;
        const double progress = (++turn % 10) / 10.0;
        for (Measured& host : hosts) {
            const auto reload = oneReload(*host.session, host.request, progress);
            if (!reload) {
                state.SkipWithError(
                    ("no new pictures after a change under " + host.sandbox).c_str());
                return;
            }
            host.latencies.push_back(reload->first);
            host.requestTimes.push_back(reload->second);
            total += reload->first;
            // Paired with the turn's run without a sandbox, which went first.
            host.addedLatency.push_back(reload->first - hosts.front().latencies.back());
            host.addedRequestTime.push_back(reload->second - hosts.front().requestTimes.back());
        }
        state.SetIterationTime(total / 1000);
    }
    for (const Measured& host : hosts) {
        state.counters["reload_ms_" + host.sandbox] = median(host.latencies);
        state.counters["request_ms_" + host.sandbox] = median(host.requestTimes);
        if (host.sandbox == "none") continue;
        state.counters["added_reload_ms_" + host.sandbox] = median(host.addedLatency);
        state.counters["added_request_ms_" + host.sandbox] = median(host.addedRequestTime);
    }
}
BENCHMARK(BM_SandboxCost)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

/// The host's request for `session`'s pictures (five families, light, scale 2) run alone, as
/// the host starts it: bare, or in a bubblewrap sandbox of the same policy with the same
/// seccomp filter. Its wall time from the start to its end, in milliseconds; nothing, with the
/// reason in `error`, when it fails or its sandbox did not hold.
std::optional<double> requestAlone(const HostSession& session, host::sandbox::SandboxKind kind,
                                   std::string& error) {
    namespace sandbox = host::sandbox;
    const fs::path dataHome = session.snapshotFile.parent_path().parent_path().parent_path();
    // The container is found from the data folder, as the host finds its own.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const host::ExtensionBundleLookup found = host::locateExtension(extensionBundle(), {});
    if (!found.bundle) {
        error = found.error;
        return std::nullopt;
    }
    const fs::path pictures = session.scratch.path() / "alone";
    fs::create_directories(pictures);
    contract::PictureSettings settings;
    settings.schemes = {contract::ColorScheme::light};
    settings.scale = 2;
    settings.locale = "en_US";
    settings.timeZone = "UTC";
    const std::vector<std::string> arguments =
        contract::timelineWithPicturesArguments(settings, foundation::Date::now(), pictures);
    static const sandbox::SeccompProgram filter = sandbox::bubblewrapSeccompProgram();
    static const std::optional<fs::path> bubblewrap = sandbox::bubblewrapProgram();
    const sandbox::SandboxPolicy policy = host::requestSandboxPolicy(
        host::extensionSandboxPolicy(*found.bundle, host::RunLimits{}, host::hostEnvironment()),
        *found.bundle, pictures);
    std::string problem;
    std::optional<sandbox::SandboxLaunch> launch =
        sandbox::SandboxLaunch::prepare(kind, found.bundle->launcher, arguments, policy,
                                        bubblewrap.value_or(""), filter.instructions, problem);
    if (!launch) {
        error = "cannot prepare the sandbox: " + problem;
        return std::nullopt;
    }
    const fs::path errors = session.scratch.path() / "alone-stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Each handed-over descriptor is copied out of the way first, so that its copy at the
    // target number is a fresh one that the exec keeps.
    std::vector<foundation::FileDescriptor> copies;
    for (sandbox::InheritedDescriptor& inherited : launch->inherited()) {
        copies.emplace_back(fcntl(inherited.descriptor.get(), F_DUPFD_CLOEXEC, 100));
        posix_spawn_file_actions_adddup2(&actions, copies.back().get(), inherited.target);
    }
    if (kind != sandbox::SandboxKind::none) posix_spawn_file_actions_addchdir_np(&actions, "/");
    std::vector<std::string> commandLine = launch->commandLine();
    std::vector<char*> argv = testing_support::nullTerminated(commandLine);
    std::vector<std::string> variables =
        launch->environment().value_or(testing_support::environmentWith({}));
    std::vector<char*> envp = testing_support::nullTerminated(variables);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    launch->inherited().clear();
    copies.clear();
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        error = "cannot start " + commandLine.front();
        return std::nullopt;
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::string standardError = testing_support::readFile(errors);
    if (const auto failed = launch->problemAfterRun(standardError)) {
        error = *failed;
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the request alone failed: " + standardError;
        return std::nullopt;
    }
    return elapsed;
}

void BM_HostShare(benchmark::State& state) {
    struct Measured {
        const char* sandbox = "";
        host::sandbox::SandboxKind kind = host::sandbox::SandboxKind::none;
        std::unique_ptr<HostSession> session;
        int request = 1;
        std::vector<double> latencies, requestTimes, alone;
    };
    std::vector<Measured> hosts;
    for (const auto& [name, kind] :
         {std::pair{"bubblewrap", host::sandbox::SandboxKind::bubblewrap},
          std::pair{"none", host::sandbox::SandboxKind::none}}) {
        auto session = std::make_unique<HostSession>(
            std::vector<std::string>{"--family", kFamilies, "--scheme", "light", "--scale", "2"},
            name);
        if (!session->error.empty()) continue;  // a sandbox this machine cannot make
        Measured measured;
        measured.sandbox = name;
        measured.kind = kind;
        measured.session = std::move(session);
        hosts.push_back(std::move(measured));
    }
    if (hosts.empty()) {
        state.SkipWithError("the extension answers the host in no sandbox");
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        const double progress = (++turn % 10) / 10.0;
        double total = 0;
        for (Measured& host : hosts) {
            std::string error;
            // The request alone goes first every other turn, so neither always follows the
            // other.
            std::optional<double> alone;
            if (turn % 2 == 0) alone = requestAlone(*host.session, host.kind, error);
            const auto reload = oneReload(*host.session, host.request, progress);
            if (turn % 2 != 0) alone = requestAlone(*host.session, host.kind, error);
            if (!reload || !alone) {
                state.SkipWithError((std::string(host.sandbox) + ": " +
                                     (reload ? error : std::string("no new pictures")))
                                        .c_str());
                return;
            }
            host.latencies.push_back(reload->first);
            host.requestTimes.push_back(reload->second);
            host.alone.push_back(*alone);
            total += reload->first;
        }
        state.SetIterationTime(total / 1000);
    }
    for (const Measured& host : hosts) {
        const std::string name = host.sandbox;
        state.counters["reload_ms_" + name] = median(host.latencies);
        state.counters["request_in_host_ms_" + name] = median(host.requestTimes);
        state.counters["request_alone_ms_" + name] = median(host.alone);
        state.counters["ratio_" + name] = median(host.latencies) / median(host.alone);
    }
}
BENCHMARK(BM_HostShare)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
