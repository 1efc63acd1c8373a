// The seccomp filters of a sandboxed request, loaded for real: the single-process filter of a
// Landlock sandbox in a child of the test, probed one system call at a time (what it refuses
// and with which error, what it lets through), and bubblewrap's compiled program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>

#include "host/sandbox/SeccompFilter.hpp"

namespace {

using host::sandbox::loadSingleProcessFilter;

/// A system call tried under the filter: its errno (0 when it went through).
struct Probe {
    const char* name;
    // Runs in the forked child, so it reports by its return value alone; a gtest failure raised
    // there would not reach the parent.
    std::function<int()> attempt;
    // An errno, or 0 for success. A probe that fails without an errno returns -1, which matches no
    // expectation.
    int expected;
};

// Takes the call's result as its argument, so errno is read right after that call, before another
// can change it.
int errnoOf(long result) {
    return result < 0 ? errno : 0;
}

// Global because a signal handler cannot capture, and atomic because the handler writes it while
// the probe reads it.
std::atomic<bool> signalled{false};

// All probes run in one process, in this order, so none may end it or spoil it for the next. The
// kill probes send signal 0, which checks permission and delivers nothing; even the one to every
// process does no harm if it gets through.
const Probe kProbes[] = {
    {"a Unix socket", [] { return errnoOf(::socket(AF_UNIX, SOCK_STREAM, 0)); }, EPERM},
    {"a TCP socket", [] { return errnoOf(::socket(AF_INET, SOCK_STREAM, 0)); }, EPERM},
    {"a new process",
     [] {
         const pid_t child = ::fork();
         // If the fork were let through, the new child must leave here, or it would run the
         // remaining probes too and write their results into the same pipe.
         if (child == 0) ::_exit(0);
         if (child > 0) ::waitpid(child, nullptr, 0);
         return errnoOf(child);
     },
     EPERM},
    {"a thread",
     [] {
         bool ran = false;
         // glibc may start a thread with clone3 and falls back to clone only on ENOSYS, which is
         // why the next probe expects that error and not EPERM. The join makes it sound to read
         // the plain bool afterwards.
         std::thread([&] { ran = true; }).join();
         return ran ? 0 : -1;
     },
     0},
    {"clone3, which a filter cannot read",
     [] { return errnoOf(::syscall(SYS_clone3, nullptr, 0)); }, ENOSYS},
    {"running a program",
     [] {
         char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
         // A successful execve does not return: the child would become /bin/true, and the parent
         // would miss this probe's result.
         return errnoOf(::execve("/bin/true", argv, nullptr));
     },
     EPERM},
    {"a signal to its parent", [] { return errnoOf(::kill(::getppid(), 0)); }, EPERM},
    {"a signal to every process", [] { return errnoOf(::kill(-1, 0)); }, EPERM},
    {"a signal to itself", [] { return errnoOf(::kill(::getpid(), 0)); }, 0},
    {"raise, as abort does",
     [] {
         ::signal(SIGUSR1, [](int) { signalled = true; });
         // raise returns only after the handler has run, so the flag can be read at once.
         return ::raise(SIGUSR1) == 0 && signalled ? 0 : -1;
     },
     0},
    {"a memfd", [] { return errnoOf(::memfd_create("probe", 0)); }, EPERM},
    {"shared anonymous memory",
     [] {
         void* memory =
             ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
         // mmap reports failure as MAP_FAILED and not as a negative number, so errnoOf does not
         // fit here.
         return memory == MAP_FAILED ? errno : 0;
     },
     EPERM},
    {"private anonymous memory",
     [] {
         // Differs from the probe before only in MAP_PRIVATE, so the pair shows that the filter
         // reads the flags argument.
         void* memory =
             ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         return memory == MAP_FAILED ? errno : 0;
     },
     0},
    {"System V shared memory",
     [] { return errnoOf(::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600)); }, EPERM},
    {"a user namespace", [] { return errnoOf(::unshare(CLONE_NEWUSER)); }, EPERM},
    {"tracing itself", [] { return errnoOf(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr)); },
     EPERM},
    {"a keyring", [] { return errnoOf(::syscall(SYS_keyctl, 0, 0, 0, 0, 0)); }, EPERM},
    {"a session of its own", [] { return errnoOf(::setsid()); }, EPERM},
    {"cancelling the parent-death signal", [] { return errnoOf(::prctl(PR_SET_PDEATHSIG, 0)); },
     EPERM},
    {"hiding from the host's readings", [] { return errnoOf(::prctl(PR_SET_DUMPABLE, 0)); }, EPERM},
    {"naming itself", [] { return errnoOf(::prctl(PR_SET_NAME, "probe")); }, 0},
    {"pushing input into a terminal",
     [] {
         char byte = 'x';
         // On a standard input that is no terminal the kernel would answer ENOTTY, so EPERM there
         // comes from the filter.
         return errnoOf(::ioctl(STDIN_FILENO, TIOCSTI, &byte));
     },
     EPERM},
    {"reading a file",
     [] {
         const int fd = ::open("/proc/self/status", O_RDONLY);
         // Closes only a descriptor that was opened, so after a failed open errno is still the one
         // from open.
         if (fd >= 0) ::close(fd);
         return errnoOf(fd);
     },
     0},
};

// The filter cannot be taken off a process again, so a forked child loads it and the test's own
// process stays unfiltered.
TEST(SeccompFilterTest, ASingleProcessFilterRefusesWhatAWidgetNeverNeeds) {
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(results[0]);
        // A result that tests true is a problem: the child leaves with 2 before any probe, and the
        // parent's first read finds the pipe at its end.
        if (loadSingleProcessFilter(::getpid())) ::_exit(2);
        for (const Probe& probe : kProbes) {
            const int result = probe.attempt();
            (void)!::write(results[1], &result, sizeof result);
        }
        ::_exit(0);
    }
    ::close(results[1]);
    // The results carry no names. Only the shared order of the table ties each one to its probe.
    for (const Probe& probe : kProbes) {
        int result = -2;
        // The parent has closed its own write end, so a child that died gives a short read instead
        // of a wait without end, and the message names the probe it died in.
        ASSERT_EQ(::read(results[0], &result, sizeof result), static_cast<ssize_t>(sizeof result))
            << probe.name << ": the child did not say";
        EXPECT_EQ(result, probe.expected)
            << probe.name << ": " << (result > 0 ? strerror(result) : "");
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(results[0]);
}

TEST(SeccompFilterTest, BubblewrapGetsAWholeProgram) {
    const host::sandbox::SeccompProgram program = host::sandbox::bubblewrapSeccompProgram();
    EXPECT_EQ(program.problem, "");
    // The size is in bytes: a sock_filter takes 8, so the program must be longer than 160 bytes,
    // which is more than 20 instructions.
    EXPECT_GT(program.instructions.size(), 20 * sizeof(sock_filter));
    EXPECT_EQ(program.instructions.size() % sizeof(sock_filter), 0u) << "whole instructions";
}

}  // namespace
