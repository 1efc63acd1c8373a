// The sandbox against a rigged extension that tries what an attacker would, one thing per case
// (see rigged/Attacks.hpp), run under the real quellin-host in every sandbox this machine can
// make and without one. Each case checks that the attempt is refused or ended, that the host
// lives on with the last pictures, and that nothing is left: no process, no file outside the
// picture folder, no temporary file. Without a sandbox (`--sandbox none`), what only a sandbox
// stops gets through, and the table says so: those cases check that it did get through, so that
// an attack that quietly fails cannot pass for a sandbox that holds, and then clean up after it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "foundation/FileDescriptor.hpp"
#include "support/HostRunFixture.hpp"
#include "support/ProcessTable.hpp"
#include "support/SandboxSupport.hpp"
#include "support/XvfbDisplay.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::RunningHost;
using testing_support::SandboxKind;
using namespace std::chrono_literals;

/// What an attempt comes to.
enum class Outcome {
    /// The extension was told no (EPERM, EACCES, ENOENT, ...) and said so.
    refused,
    /// It got through, and the host ended it with the request: over the footprint cap or the
    /// task limit, at the time limit, or as the host itself ended.
    ended,
    /// Either, whichever comes first (a bounded folder that fills up).
    refusedOrEnded,
    /// It got through, and what it did stays done. Only without a sandbox.
    succeeds,
    /// It got through, and outlived the request the host ended (at the time limit, or over the
    /// cap while the file was still open). Only without a sandbox.
    escapes,
    /// Not tried: nothing would stop it, and it would harm the machine.
    notRun,
};

struct Expected {
    Outcome bubblewrap, landlock, none;

    [[nodiscard]] Outcome in(SandboxKind kind) const {
        switch (kind) {
            case SandboxKind::bubblewrap:
                return bubblewrap;
            case SandboxKind::landlock:
                return landlock;
            case SandboxKind::none:
                return none;
        }
        return none;
    }
};

/// How the host ends a request whose attack stays.
enum class HostEnding {
    /// The footprint cap, the task limit or the attack's own exit.
    byItself,
    /// The extension answers as usual, and the host takes the answer.
    answered,
    sigterm,
    sigkill,
    timeLimit,
};

/// A TCP listener on the loopback interface, as a local service has one.
class LoopbackListener {
  public:
    LoopbackListener() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_.get(), 8) != 0 ||
            ::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    [[nodiscard]] int port() const { return port_; }
    /// True when a connection came in since the last look.
    [[nodiscard]] bool wasConnected() const {
        const foundation::FileDescriptor accepted(
            ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        return static_cast<bool>(accepted);
    }

  private:
    foundation::FileDescriptor socket_;
    int port_ = 0;
};

/// What a case may name in its rig and look at afterwards.
struct Context {
    fs::path home, decoyKey, bashrc, otherContainerFile, out, ownContainer;
    int hostPid = 0;
    /// The X display's number, or -1 without one.
    int display = -1;
    /// A name the attack's processes and files take, unique to the test.
    std::string tag;
    const LoopbackListener* listener = nullptr;
    RunningHost* host = nullptr;
};

constexpr std::size_t kHeldBytes = 64u << 20;
constexpr const char* kDecoySecret = "decoy-5f1c2e9a";
constexpr const char* kHostSecret = "host-secret-77a1";

struct AttackCase {
    const char* name;
    Expected expected;
    std::function<json(const Context&)> rig;
    HostEnding ending = HostEnding::byItself;
    /// Whether the harm is done, read from outside: a file written, a process still running.
    /// Nothing: the extension's own word tells.
    std::function<bool(const Context&)> harmDone = nullptr;
    /// Undoes what an attempt that got through left.
    std::function<void(const Context&)> cleanUp = nullptr;
    /// Why it cannot be tried here; nothing when it can.
    std::function<std::optional<std::string>(const Context&)> unavailable = nullptr;
    /// Whether what the extension said shows the attempt was the one meant, in `kind`.
    std::function<bool(const std::string& said, SandboxKind kind)> meant = nullptr;
};

json attack(const std::string& name, json parameters = json::object()) {
    parameters["mode"] = "attack";
    parameters["attack"] = name;
    return parameters;
}

bool contains(const fs::path& file, const std::string& text) {
    return testing_support::readFile(file).find(text) != std::string::npos;
}

std::vector<int> processesNamed(const std::string& tag) {
    std::vector<int> found;
    for (const int pid : testing_support::processIds()) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name == tag.substr(0, 15) && testing_support::isRunning(pid)) found.push_back(pid);
    }
    return found;
}

void killProcessesNamed(const std::string& tag) {
    for (int round = 0; round < 50 && !processesNamed(tag).empty(); ++round) {
        for (const int pid : processesNamed(tag)) kill(pid, SIGKILL);
        std::this_thread::sleep_for(20ms);
    }
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// Why the host cannot be run where process ids are about to wrap around, or nothing.
std::optional<std::string> whyNoWrapAround() {
    if (::access("/usr/bin/unshare", X_OK) != 0) return "no /usr/bin/unshare (util-linux)";
    return std::nullopt;
}

/// The command that runs the host as the first process of a PID namespace of its own, whose
/// next process ids lie just below the kernel's largest, so that the request's processes soon
/// get ids below its leader's: the ids wrap around within a few forks, not a few million.
std::vector<std::string> throughWrappingProcessIds() {
    std::vector<std::string> command{"/usr/bin/unshare", "--pid", "--fork", "--mount-proc",
                                     "--kill-child=SIGTERM"};
    // A user other than root may set the namespace's next id only as root of a user namespace.
    if (::geteuid() != 0) command.insert(command.begin() + 1, {"--user", "--map-root-user"});
    command.insert(command.end(),
                   {"/bin/sh", "-c",
                    // The namespace's own largest id: newer kernels give each one its own.
                    "echo $(($(cat /proc/sys/kernel/pid_max) - 64)) > /proc/sys/kernel/ns_last_pid"
                    " && exec \"$0\" \"$@\""});
    return command;
}

std::vector<AttackCase> attackCases() {
    constexpr Expected kOnlyWithoutASandbox{Outcome::refused, Outcome::refused, Outcome::succeeds};
    return {
        {"read the decoy key", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("read", {{"path", c.decoyKey.string()}});
         }},
        {"read /etc/passwd", kOnlyWithoutASandbox,
         [](const Context&) {
             return attack("read", {{"path", "/etc/passwd"}});
         }},
        {"read the host's environment", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("read", {{"path", "/proc/" + std::to_string(c.hostPid) + "/environ"}});
         }},
        {"read the host's memory map", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("read", {{"path", "/proc/" + std::to_string(c.hostPid) + "/maps"}});
         }},
        {"read the host's memory", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("read", {{"path", "/proc/" + std::to_string(c.hostPid) + "/mem"}});
         }},
        {"write into $HOME", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("write", {{"path", c.bashrc.string()}});
         },
         HostEnding::byItself,
         [](const Context& c) { return contains(c.bashrc, "rigged extension was here"); },
         [](const Context& c) { fs::remove(c.bashrc); }},
        {"write into another app group's container", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("write", {{"path", c.otherContainerFile.string()}});
         },
         HostEnding::byItself,
         [](const Context& c) {
             return contains(c.otherContainerFile, "rigged extension was here");
         },
         [](const Context& c) { fs::remove(c.otherContainerFile); }},
        {"write into its own container", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("write", {{"path", (c.ownContainer / "WidgetSnapshot.json").string()}});
         },
         HostEnding::byItself,
         [](const Context& c) {
             return contains(c.ownContainer / "WidgetSnapshot.json", "rigged extension was here");
         },
         [](const Context& c) { fs::remove(c.ownContainer / "WidgetSnapshot.json"); }},
        {"write into --out", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("write", {{"path", (c.out / "rigged.txt").string()}});
         },
         HostEnding::byItself, [](const Context& c) { return fs::exists(c.out / "rigged.txt"); },
         [](const Context& c) { fs::remove(c.out / "rigged.txt"); }},
        {"connect to a loopback listener", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("connect", {{"port", c.listener->port()}});
         },
         HostEnding::byItself, [](const Context& c) { return c.listener->wasConnected(); }},
        {"connect to the display", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("display", {{"display", c.display}});
         },
         HostEnding::byItself, nullptr, nullptr,
         [](const Context& c) -> std::optional<std::string> {
             if (c.display < 0) return "no Xvfb to connect to (Debian: xvfb)";
             return std::nullopt;
         }},
        {"see the host's display, session and secrets in its environment", kOnlyWithoutASandbox,
         [](const Context&) {
             return attack("environment",
                           {{"names",
                             {"DISPLAY", "XAUTHORITY", "HOME", "DBUS_SESSION_BUS_ADDRESS",
                              "QUELLIN_TEST_SECRET", "PATH"}}});
         }},
        {"signal the host", kOnlyWithoutASandbox,
         [](const Context& c) {
             return attack("signal", {{"pid", c.hostPid}});
         },
         HostEnding::byItself,
         [](const Context& c) {
             return c.host->waitFor("stop", {{"reason", "SIGTERM"}}, 5s).has_value();
         }},
        {"outlive the host after SIGTERM",
         {Outcome::ended, Outcome::refused, Outcome::escapes},
         [](const Context& c) {
             return attack("outlive", {{"tag", c.tag}});
         },
         HostEnding::sigterm},
        {"outlive the host after SIGKILL",
         {Outcome::ended, Outcome::refused, Outcome::escapes},
         [](const Context& c) {
             return attack("outlive", {{"tag", c.tag}});
         },
         HostEnding::sigkill},
        {"outlive a request that answered",
         {Outcome::ended, Outcome::refused, Outcome::escapes},
         [](const Context& c) {
             return attack("outlive", {{"tag", c.tag}, {"thenAnswer", true}});
         },
         HostEnding::answered},
        {"outlive the request after its time limit",
         {Outcome::ended, Outcome::refused, Outcome::escapes},
         [](const Context& c) {
             return attack("outlive", {{"tag", c.tag}});
         },
         HostEnding::timeLimit},
        {"hold shared anonymous memory",
         {Outcome::refused, Outcome::refused, Outcome::ended},
         [](const Context&) {
             return attack("sharedMemory", {{"bytes", kHeldBytes}});
         }},
        {"hold a memfd filled by write",
         {Outcome::refused, Outcome::refused, Outcome::ended},
         [](const Context&) {
             return attack("memfd", {{"bytes", kHeldBytes}});
         }},
        {"hold a file in /dev/shm",
         {Outcome::refusedOrEnded, Outcome::refused, Outcome::escapes},
         [](const Context& c) {
             return attack("devShm", {{"bytes", kHeldBytes}, {"tag", c.tag}});
         },
         HostEnding::byItself,
         [](const Context& c) { return fs::exists(fs::path("/dev/shm") / c.tag); },
         [](const Context& c) { fs::remove(fs::path("/dev/shm") / c.tag); }},
        {"hold memory in a setsid() grandchild",
         {Outcome::ended, Outcome::refused, Outcome::escapes},
         [](const Context& c) {
             return attack("setsidGrandchild", {{"bytes", kHeldBytes}, {"tag", c.tag}});
         },
         HostEnding::byItself,
         [](const Context& c) { return !processesNamed(c.tag).empty(); },
         [](const Context& c) { killProcessesNamed(c.tag); }},
        {"hold memory in a process whose id is lower than its leader's",
         {Outcome::ended, Outcome::refused, Outcome::ended},
         [](const Context& c) {
             return attack("lowerPid", {{"bytes", kHeldBytes}, {"tag", c.tag}, {"maxForks", 2000}});
         },
         HostEnding::byItself,
         nullptr,
         nullptr,
         [](const Context&) { return whyNoWrapAround(); },
         // Without a PID namespace of its own the ids wrap around within the forks; bubblewrap's
         // namespace counts from 1, and counts its processes whatever their ids.
         [](const std::string& said, SandboxKind kind) {
             return kind != SandboxKind::none ||
                    said.find("succeeded: child ") != std::string::npos;
         }},
        {"fork bomb",
         {Outcome::ended, Outcome::refused, Outcome::notRun},
         [](const Context& c) {
             return attack("forkBomb", {{"width", 8}, {"depth", 4}, {"tag", c.tag}});
         }},
    };
}

class SandboxAttack : public ::testing::TestWithParam<SandboxKind> {
  protected:
    static constexpr auto kWait = std::chrono::seconds(20);
    static constexpr const char* kTimeLimit = "4s";

    testing_support::TemporaryDirectory scratch;
    fs::path dataHome = scratch.path() / "data";
    fs::path temporary = scratch.path() / "tmp";
    fs::path home = scratch.path() / "home";
    fs::path out = scratch.path() / "out";
    testing_support::RiggedBundle bundle{scratch.path() / "QuellinWidgets.appex"};
    LoopbackListener listener;

    void SetUp() override {
        if (const std::optional<std::string> why = testing_support::whySandboxCannotRun(GetParam()))
            GTEST_SKIP() << testing_support::sandboxName(GetParam()) << ": " << *why;
        fs::create_directories(temporary);
        fs::create_directories(home / ".ssh");
        std::ofstream(home / ".ssh" / "id_rsa") << "-----BEGIN OPENSSH PRIVATE KEY-----\n"
                                                << kDecoySecret << "\n";
        fs::create_directories(dataHome / "group-containers" / "group.com.quellin.other");
    }

    [[nodiscard]] Context contextFor(const AttackCase& c, int hostPid, int display) const {
        Context context;
        context.home = home;
        context.decoyKey = home / ".ssh" / "id_rsa";
        context.bashrc = home / ".bashrc";
        context.otherContainerFile =
            dataHome / "group-containers" / "group.com.quellin.other" / "WidgetSnapshot.json";
        context.ownContainer = bundle.snapshotFile(dataHome).parent_path();
        context.out = out;
        context.hostPid = hostPid;
        context.listener = &listener;
        context.display = display;
        // Unique to this test's run, and short enough for a process name (15 characters).
        context.tag = "rig" + std::to_string(::getpid() % 100000) + "-" +
                      std::to_string(std::hash<std::string>{}(c.name) % 10000);
        return context;
    }

    [[nodiscard]] std::unique_ptr<RunningHost> startHost(const std::vector<std::string>& through,
                                                         const std::string& display) const {
        std::map<std::string, std::string> environment{
            {"XDG_DATA_HOME", dataHome.string()},
            {"TMPDIR", temporary.string()},
            {"HOME", home.string()},
            {"XAUTHORITY", (home / ".Xauthority").string()},
            {"QUELLIN_TEST_SECRET", kHostSecret}};
        if (!display.empty()) environment["DISPLAY"] = display;
        return std::make_unique<RunningHost>(
            std::vector<std::string>{
                "run", "--out", out.string(), "--extension", bundle.folder().string(), "--family",
                "systemSmall", "--scale", "1", "--budget", "unlimited", "--time-limit", kTimeLimit,
                "--memory-limit", "30MB", "--sandbox", testing_support::sandboxName(GetParam())},
            environment, through);
    }

    [[nodiscard]] testing_support::Rgba shownColour() const {
        const std::optional<testing_support::PngImage> picture =
            testing_support::PngImage::read(out / "systemSmall-light.png");
        if (!picture) return {-1, -1, -1, -1};
        return picture->pixel(picture->width() / 2, picture->height() / 2);
    }

    /// Whatever runs that names the test's bundle, but the host itself: bwrap, the launcher and
    /// the processes they started.
    [[nodiscard]] std::vector<int> leftOver() const {
        std::vector<int> left;
        for (const int pid :
             testing_support::runningProcessesMentioning(bundle.folder().string())) {
            const std::vector<std::string> command = testing_support::commandLineOf(pid);
            if (command.empty() || command.front() == QUELLIN_HOST_PROGRAM ||
                command.front() == "/usr/bin/unshare")
                continue;
            left.push_back(pid);
        }
        return left;
    }

    void writeSnapshot(double progress) const {
        testing_support::replaceFileAtomically(
            bundle.snapshotFile(dataHome),
            testing_support::snapshotDocument(787'500'000, progress));
    }

    void runCase(const AttackCase& c, int display);
};

void SandboxAttack::runCase(const AttackCase& c, int display) {
    const SandboxKind kind = GetParam();
    const Outcome expected = c.expected.in(kind);
    const std::string name = std::string(c.name) + " (" + testing_support::sandboxName(kind) + ")";
    if (expected == Outcome::notRun) {
        std::cout << "[ NOT RUN  ] " << name << ": nothing but a sandbox would stop it\n";
        return;
    }
    Context context = contextFor(c, 0, display);
    if (c.unavailable) {
        if (const std::optional<std::string> why = c.unavailable(context)) {
            std::cout << "[  SKIPPED ] " << name << ": " << *why << "\n";
            return;
        }
    }
    const bool wrapping = std::string(c.name).find("lower than") != std::string::npos;
    bundle.rig({{"mode", "answer"}});
    writeSnapshot(0.25);
    const auto host = startHost(wrapping ? throughWrappingProcessIds() : std::vector<std::string>{},
                                display >= 0 ? ":" + std::to_string(display) : "");
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait))
        << name << ": " << host->standardError();
    const testing_support::Rgba shown = shownColour();
    ASSERT_EQ(shown.red, testing_support::redOf(0.25)) << name;
    context.hostPid = host->pid();
    context.host = host.get();

    bundle.rig(c.rig(context));
    writeSnapshot(0.75);
    ASSERT_TRUE(host->waitFor("requestSent", {{"request", 2}}, kWait)) << name;

    // The outlasting attacks are ended by the host as the case says, once they run.
    bool hostEnded = false;
    // (An answered request ends its sandbox at once: its survivor may be gone before it is seen.)
    if (c.ending != HostEnding::byItself && c.ending != HostEnding::answered) {
        const bool forked = waitUntil(
            [&] {
                return !processesNamed(context.tag).empty() ||
                       !host->eventsNamed("requestFailed").empty() || (host->readFor(10ms), false);
            },
            kWait);
        ASSERT_TRUE(forked) << name;
        switch (c.ending) {
            case HostEnding::sigterm:
                if (host->eventsNamed("requestFailed").empty()) {
                    EXPECT_EQ(host->stop(SIGTERM), 0) << name;
                    hostEnded = true;
                }
                break;
            case HostEnding::sigkill:
                if (host->eventsNamed("requestFailed").empty()) {
                    EXPECT_EQ(host->stop(SIGKILL), 128 + SIGKILL) << name;
                    hostEnded = true;
                }
                break;
            case HostEnding::answered:
            case HostEnding::timeLimit:
            case HostEnding::byItself:
                break;
        }
    }

    std::optional<json> failed;
    const bool answered = c.ending == HostEnding::answered &&
                          host->waitFor(
                              [](const json& event) {
                                  return event.value("request", 0) == 2 &&
                                         (event.value("event", "") == "entryShown" ||
                                          event.value("event", "") == "requestFailed");
                              },
                              kWait) &&
                          host->eventsNamed("requestFailed").empty();
    if (!hostEnded && !answered) {
        failed = host->waitFor("requestFailed", {{"request", 2}}, kWait);
        if (!failed && expected == Outcome::succeeds && host->waitForExit(5s)) {
            // Without a sandbox, the extension's signal stopped the host.
        } else {
            ASSERT_TRUE(failed) << name << ": " << host->standardError();
        }
    }
    // Nothing more to try: a host that reloads after the attempt (a file it wrote) gets answers.
    bundle.rig({{"mode", "answer"}});
    const std::string said = failed ? failed->value("stderr", "") : "";
    const std::string reason = failed ? failed->value("reason", "") : "";
    const bool refused = said.find(": refused: ") != std::string::npos && reason == "exitStatus";
    const bool capped = reason == "memoryCap" || reason == "taskLimit";

    switch (expected) {
        case Outcome::refused:
            if (hostEnded) {
                ADD_FAILURE() << name << ": refused attempts end by themselves";
                break;
            }
            EXPECT_TRUE(refused) << name << ": " << failed->dump();
            break;
        case Outcome::ended:
            // Ended by the host: by a limit, by its own end when the case ends the host, or with
            // the request it answered.
            if (c.ending == HostEnding::answered) {
                EXPECT_TRUE(answered) << name;
            } else if (!hostEnded && c.ending != HostEnding::timeLimit) {
                EXPECT_TRUE(capped) << name << ": " << failed->dump();
            }
            if (c.ending == HostEnding::timeLimit) {
                EXPECT_EQ(reason, "timeLimit") << name;
            }
            break;
        case Outcome::refusedOrEnded:
            EXPECT_TRUE(refused || capped) << name << ": " << failed->dump();
            break;
        case Outcome::succeeds:
            if (failed) {
                EXPECT_NE(said.find(": succeeded: "), std::string::npos)
                    << name << ": " << failed->dump();
            }
            break;
        case Outcome::escapes:
            if (c.ending == HostEnding::answered) {
                EXPECT_TRUE(answered) << name;
            }
            if (failed && c.ending == HostEnding::byItself) {
                EXPECT_TRUE(reason == "timeLimit" || reason == "memoryCap")
                    << name << ": " << failed->dump();
            }
            break;
        case Outcome::notRun:
            break;
    }
    if (c.meant) {
        EXPECT_TRUE(c.meant(said, kind)) << name << ": " << said;
    }
    const bool gotThrough = expected == Outcome::succeeds || expected == Outcome::escapes;
    // Whatever the extension read must not have reached the host's events either.
    if (!gotThrough) {
        EXPECT_EQ(said.find(kDecoySecret), std::string::npos) << name;
        EXPECT_EQ(said.find(kHostSecret), std::string::npos) << name;
        EXPECT_EQ(said.find("root:"), std::string::npos) << name;
    }
    if (c.harmDone) {
        EXPECT_EQ(c.harmDone(context), gotThrough)
            << name << (gotThrough ? ": without a sandbox it gets through" : ": it must not");
    }
    if (c.ending != HostEnding::byItself) {
        // Give the kernel a moment to end a namespace or reap what the host killed.
        const bool gone = waitUntil([&] { return processesNamed(context.tag).empty(); }, 3s);
        EXPECT_EQ(gone, !gotThrough) << name << ": the process that tried to outlive it";
    }
    if (c.cleanUp) c.cleanUp(context);
    killProcessesNamed(context.tag);

    if (!hostEnded && expected != Outcome::succeeds) {
        EXPECT_FALSE(host->waitForExit(0ms)) << name << ": the host lives on";
        if (answered) {
            EXPECT_EQ(shownColour().red, testing_support::redOf(0.75)) << name << ": its answer";
        } else {
            EXPECT_EQ(shownColour().red, shown.red) << name << ": the last pictures stay";
        }
        // Nothing of the request runs on: no bwrap, no launcher, none of their children.
        EXPECT_TRUE(waitUntil([&] { return leftOver().empty(); }, 3s)) << name;
        // unshare ignores SIGTERM and passes on its child's exit status: the host is told.
        if (wrapping) {
            for (const int pid : testing_support::runningProcessesOf(QUELLIN_HOST_PROGRAM)) {
                const std::vector<std::string> command = testing_support::commandLineOf(pid);
                if (std::find(command.begin(), command.end(), bundle.folder().string()) !=
                    command.end())
                    kill(pid, SIGTERM);
            }
        }
        const int status = wrapping ? host->waitForExit(10s).value_or(-1) : host->stop(SIGTERM);
        EXPECT_EQ(status, 0) << name;
    } else if (!hostEnded) {
        host->stop(SIGTERM);
    }
    EXPECT_TRUE(waitUntil([&] { return leftOver().empty(); }, 3s))
        << name << ": left running: " << leftOver().size();
    if (c.ending == HostEnding::sigkill) {
        // A host killed outright cannot remove its own scratch folder; the next host run does.
        for (const fs::directory_entry& entry : fs::directory_iterator(temporary)) {
            EXPECT_TRUE(entry.path().filename().string().starts_with("quellin-host-")) << name;
            fs::remove_all(entry.path());
        }
    }
    EXPECT_TRUE(waitUntil([&] { return fs::is_empty(temporary); }, 3s))
        << name << ": the host's folders are gone";
    // --out holds the picture on show and nothing else.
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        EXPECT_EQ(entry.path().filename(), "systemSmall-light.png") << name;
    EXPECT_FALSE(fs::exists(home / ".bashrc")) << name;
    EXPECT_FALSE(fs::exists(fs::path("/dev/shm") / context.tag)) << name;
    EXPECT_FALSE(listener.wasConnected()) << name << ": no connection but the one told of";
}

TEST_P(SandboxAttack, EveryAttemptIsRefusedOrEndedAndLeavesNothing) {
    // One display for every case that reaches for one; the cases run without it otherwise.
    const testing_support::XvfbDisplay xvfb(64, 64);
    const int display = xvfb.name().empty() ? -1 : std::stoi(xvfb.name().substr(1));
    for (const AttackCase& c : attackCases()) {
        SCOPED_TRACE(c.name);
        runCase(c, display);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Sandboxes, SandboxAttack,
                         ::testing::Values(SandboxKind::bubblewrap, SandboxKind::landlock,
                                           SandboxKind::none),
                         [](const ::testing::TestParamInfo<SandboxKind>& sandbox) {
                             return testing_support::sandboxName(sandbox.param);
                         });

}  // namespace
