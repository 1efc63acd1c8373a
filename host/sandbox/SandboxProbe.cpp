/*
 * Finds out which sandbox this machine can run and settles the host's choice. bubblewrap is tested
 * by starting it on a harmless program with a small policy and the real seccomp filter, Landlock
 * by asking the kernel. Each probe returns a reason for failure or nothing, and selectSandbox
 * turns those answers into a kind or a problem to show. The bubblewrap probe blocks until its
 * child has ended.
 */
#include "host/sandbox/SandboxProbe.hpp"

#include <fcntl.h>
#include <linux/seccomp.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/FileDescriptor.hpp"
#include "foundation/LastLine.hpp"
#include "host/sandbox/BubblewrapArguments.hpp"
#include "host/sandbox/Landlock.hpp"
#include "host/sandbox/Pipe.hpp"
#include "host/sandbox/SeccompFilter.hpp"

extern char** environ;

namespace host::sandbox {

namespace fs = std::filesystem;
using foundation::FileDescriptor;

namespace {

// 1 MiB for each memory-backed folder, enough for a program that writes nothing.
constexpr std::uint64_t kProbeScratchBytes = 1 << 20;

}  // namespace

// Tries the folders in PATH order and returns the first executable match. An unset PATH falls back
// to the two usual folders; one that is set but empty finds nothing.
std::optional<fs::path> bubblewrapProgram() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // Without a colon the entry was the last one, and the emptied view ends the loop.
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        // An empty entry stands for the current folder. It is skipped like any relative one, so
        // the program found does not depend on where the host was started: of "bin::/usr/bin" just
        // /usr/bin is searched.
        if (folder.empty() || folder.front() != '/') continue;
        const fs::path candidate = fs::path(folder) / "bwrap";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> bubblewrapProblem() {
    const std::optional<fs::path> program = bubblewrapProgram();
    if (!program) return "no bwrap on the PATH (Debian: bubblewrap)";
    const SeccompProgram filter = bubblewrapSeccompProgram();
    if (!filter.problem.empty()) return filter.problem;
    std::string problem;
    std::optional<FileDescriptor> seccomp = pipeHolding(filter.instructions, problem);
    // Unlike a request's pipes these are made without O_NONBLOCK, because the probe reads them
    // while the child may still be running.
    std::optional<Pipe> status = Pipe::make(0, problem), errors = Pipe::make(0, problem);
    if (!seccomp || !status || !errors) return problem;

    SandboxPolicy policy;
    policy.system = systemPaths(std::nullopt);
    policy.scratchBytes = kProbeScratchBytes;
    std::vector<std::string> arguments{program->string()};
    const std::vector<std::string> sandbox =
        bubblewrapArguments(policy, seccomp->get(), status->writing.get());
    arguments.insert(arguments.end(), sandbox.begin(), sandbox.end());
    // This program does nothing and exits with 0, so any other status points to the sandbox rather
    // than to what ran in it.
    arguments.emplace_back("true");
    // argv points into the strings of `arguments`, which must not be changed or resized until the
    // spawn is done.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A descriptor given to itself loses close-on-exec: bwrap inherits these two.
    posix_spawn_file_actions_adddup2(&actions, seccomp->get(), seccomp->get());
    posix_spawn_file_actions_adddup2(&actions, status->writing.get(), status->writing.get());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors->writing.get(), STDERR_FILENO);
    pid_t child = -1;
    // posix_spawn returns the error number itself, which is why strerror gets `spawned` and not
    // errno.
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The host's copies of the writing ends must go before the pipes are read: a pipe reports its
    // end only when no writer is left, and the host would otherwise wait for itself.
    seccomp->reset();
    status->writing.reset();
    errors->writing.reset();
    if (spawned != 0) return "cannot run " + program->string() + ": " + std::strerror(spawned);
    // Read before waiting, since a child stuck writing to a full pipe would never exit.
    const std::string said = drain(errors->reading);
    const std::string told = drain(status->reading);
    int waited = 0;
    while (::waitpid(child, &waited, 0) < 0 && errno == EINTR) {
    }
    // It takes both signs to pass: bwrap's report that it made the child, and a normal exit with
    // status 0.
    if (told.find("\"child-pid\"") == std::string::npos || !WIFEXITED(waited) ||
        WEXITSTATUS(waited) != 0) {
        const std::string why = foundation::lastLineOf(said);
        return "bubblewrap cannot make a sandbox here" + (why.empty() ? std::string() : ": " + why);
    }
    return std::nullopt;
}

std::optional<std::string> landlockProblem() {
    if (landlockABI() < 1) return "the kernel has no Landlock, or it is turned off";
    // Asking whether a filter's action exists tells whether filters exist at all.
    const std::uint32_t action = SECCOMP_RET_ERRNO;
    // The call fails on a kernel that lacks seccomp filters or does not know this action.
    if (::syscall(SYS_seccomp, SECCOMP_GET_ACTION_AVAIL, 0, &action) != 0)
        return "the kernel has no seccomp filters";
    return std::nullopt;
}

// Sets either `kind` or `problem`, never both. A sandbox chosen by name is never swapped for
// another: if its probe fails, the selection has no kind. `none` is taken without probing.
SandboxSelection selectSandbox(SandboxChoice choice) {
    SandboxSelection selection;
    switch (choice) {
        case SandboxChoice::none:
            selection.kind = SandboxKind::none;
            break;
        case SandboxChoice::bubblewrap:
            if (std::optional<std::string> problem = bubblewrapProblem()) {
                selection.problem = *problem;
            } else {
                selection.kind = SandboxKind::bubblewrap;
            }
            break;
        case SandboxChoice::landlock:
            if (std::optional<std::string> problem = landlockProblem()) {
                selection.problem = "Landlock: " + *problem;
            } else {
                selection.kind = SandboxKind::landlock;
            }
            break;
        case SandboxChoice::automatic: {
            // Landlock is probed only after bubblewrap has failed, so by the time the joint
            // message is built both reasons hold a value.
            const std::optional<std::string> bubblewrap = bubblewrapProblem();
            if (!bubblewrap) {
                selection.kind = SandboxKind::bubblewrap;
                break;
            }
            const std::optional<std::string> landlock = landlockProblem();
            if (!landlock) {
                selection.kind = SandboxKind::landlock;
                break;
            }
            selection.problem = "no sandbox works here (bubblewrap: " + *bubblewrap +
                                "; Landlock: " + *landlock +
                                "); --sandbox none runs the extension without one";
            break;
        }
    }
    return selection;
}

}  // namespace host::sandbox
