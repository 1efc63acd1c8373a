#include "host/sandbox/SeccompFilter.hpp"

#include <fcntl.h>
#include <linux/sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "foundation/FileDescriptor.hpp"
#include "foundation/UniqueHandle.hpp"

namespace host::sandbox {

namespace {

using FilterContext = foundation::UniqueHandle<void, seccomp_release>;

/// Refused with EPERM in every sandbox.
constexpr std::array kRefusedEverywhere{
    // The network and other processes.
    SCMP_SYS(socket),
    SCMP_SYS(ptrace),
    SCMP_SYS(process_vm_readv),
    SCMP_SYS(process_vm_writev),
    SCMP_SYS(kcmp),
    SCMP_SYS(pidfd_getfd),
    // The file system's shape and namespaces.
    SCMP_SYS(mount),
    SCMP_SYS(umount2),
    SCMP_SYS(pivot_root),
    SCMP_SYS(chroot),
    SCMP_SYS(move_mount),
    SCMP_SYS(open_tree),
    SCMP_SYS(fsopen),
    SCMP_SYS(fsconfig),
    SCMP_SYS(fsmount),
    SCMP_SYS(fspick),
    SCMP_SYS(mount_setattr),
    SCMP_SYS(unshare),
    SCMP_SYS(setns),
    SCMP_SYS(open_by_handle_at),
    SCMP_SYS(name_to_handle_at),
    SCMP_SYS(fanotify_init),
    // The kernel's keyrings, its code, its clock and the machine.
    SCMP_SYS(keyctl),
    SCMP_SYS(add_key),
    SCMP_SYS(request_key),
    SCMP_SYS(bpf),
    SCMP_SYS(perf_event_open),
    SCMP_SYS(userfaultfd),
    SCMP_SYS(io_uring_setup),
    SCMP_SYS(io_uring_enter),
    SCMP_SYS(io_uring_register),
    SCMP_SYS(kexec_load),
    SCMP_SYS(kexec_file_load),
    SCMP_SYS(init_module),
    SCMP_SYS(finit_module),
    SCMP_SYS(delete_module),
    SCMP_SYS(reboot),
    SCMP_SYS(swapon),
    SCMP_SYS(swapoff),
    SCMP_SYS(acct),
    SCMP_SYS(quotactl),
    SCMP_SYS(iopl),
    SCMP_SYS(ioperm),
    SCMP_SYS(syslog),
    SCMP_SYS(settimeofday),
    SCMP_SYS(clock_settime),
    SCMP_SYS(clock_adjtime),
    SCMP_SYS(adjtimex),
    SCMP_SYS(sethostname),
    SCMP_SYS(setdomainname),
    SCMP_SYS(vhangup),
    SCMP_SYS(uselib),
    SCMP_SYS(lookup_dcookie),
    // Memory that lives outside every process and folder the footprint counts.
    SCMP_SYS(shmget),
    SCMP_SYS(shmat),
    SCMP_SYS(shmctl),
    SCMP_SYS(msgget),
    SCMP_SYS(msgsnd),
    SCMP_SYS(msgrcv),
    SCMP_SYS(msgctl),
    SCMP_SYS(semget),
    SCMP_SYS(semop),
    SCMP_SYS(semtimedop),
    SCMP_SYS(semctl),
    SCMP_SYS(mq_open),
    SCMP_SYS(mq_unlink),
    SCMP_SYS(mq_timedsend),
    SCMP_SYS(mq_timedreceive),
    SCMP_SYS(mq_notify),
    SCMP_SYS(mq_getsetattr),
    SCMP_SYS(memfd_create),
    SCMP_SYS(memfd_secret),
    // The request's session and process group, which the host kills whole.
    SCMP_SYS(setsid),
    SCMP_SYS(setpgid),
};

/// Also refused where no PID namespace holds the extension's children: it stays one process.
constexpr std::array kRefusedToASingleProcess{
    SCMP_SYS(fork),     SCMP_SYS(vfork), SCMP_SYS(execve),
    SCMP_SYS(execveat), SCMP_SYS(tkill), SCMP_SYS(pidfd_send_signal),
};

/// New namespaces through clone; unshare and setns are refused whole.
constexpr std::array<scmp_datum_t, 7> kNamespaceFlags{
    CLONE_NEWNS,  CLONE_NEWUSER, CLONE_NEWPID,    CLONE_NEWNET,
    CLONE_NEWIPC, CLONE_NEWUTS,  CLONE_NEWCGROUP,
};

/// prctl options that would undo what the host relies on: the parent-death signal that ends
/// the extension with the host, the dumpable flag without which the host, run by a user, could
/// no longer read its footprint, and rewriting the process's memory map.
constexpr std::array<scmp_datum_t, 3> kRefusedPrctl{PR_SET_PDEATHSIG, PR_SET_DUMPABLE, PR_SET_MM};

/// A condition on the system call's argument `index`: `op` with `value`, or, for
/// SCMP_CMP_MASKED_EQ, the argument masked by `value` equal to `masked`. libseccomp's own
/// SCMP_A0 ... macros are C99 compound literals.
scmp_arg_cmp argument(unsigned index, scmp_compare op, scmp_datum_t value,
                      scmp_datum_t masked = 0) {
    scmp_arg_cmp condition{};
    condition.arg = index;
    condition.op = op;
    condition.datum_a = value;
    condition.datum_b = masked;
    return condition;
}

std::string failure(const char* step, int result) {
    return std::string("seccomp: ") + step + ": " + std::strerror(-result);
}

/// Adds a rule; on failure, says which.
bool refuse(scmp_filter_ctx context, int syscall, int error, std::string& problem,
            std::initializer_list<scmp_arg_cmp> conditions = {}) {
    const int result =
        seccomp_rule_add_array(context, SCMP_ACT_ERRNO(static_cast<std::uint32_t>(error)), syscall,
                               static_cast<unsigned>(conditions.size()), conditions.begin());
    if (result == 0) return true;
    char* name = seccomp_syscall_resolve_num_arch(SCMP_ARCH_NATIVE, syscall);
    problem = failure(name != nullptr ? name : "a rule", result);
    std::free(name);
    return false;
}

/// The filter of `kind`; `self` is the process it is for (a single process's only). Empty,
/// with `problem` said, when it cannot be built.
FilterContext buildFilter(SandboxKind kind, pid_t self, std::string& problem) {
    FilterContext context(seccomp_init(SCMP_ACT_ALLOW));
    if (!context) {
        problem = "seccomp: cannot make a filter";
        return {};
    }
    scmp_filter_ctx filter = context.get();
    // A system call of another architecture (32-bit x86 on a 64-bit kernel, say) would pass a
    // filter written for this one: it ends the process instead.
    if (const int result = seccomp_attr_set(filter, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS);
        result != 0) {
        problem = failure("other architectures", result);
        return {};
    }
    bool built = true;
    for (const int syscall : kRefusedEverywhere)
        built = built && refuse(filter, syscall, EPERM, problem);
    built = built && refuse(filter, SCMP_SYS(clone3), ENOSYS, problem);
    for (const scmp_datum_t flag : kNamespaceFlags)
        built = built && refuse(filter, SCMP_SYS(clone), EPERM, problem,
                                {argument(0, SCMP_CMP_MASKED_EQ, flag, flag)});
    constexpr scmp_datum_t kSharedAnonymous = MAP_SHARED | MAP_ANONYMOUS;
    built = built && refuse(filter, SCMP_SYS(mmap), EPERM, problem,
                            {argument(3, SCMP_CMP_MASKED_EQ, kSharedAnonymous, kSharedAnonymous)});
    for (const scmp_datum_t request : {scmp_datum_t{TIOCSTI}, scmp_datum_t{TIOCLINUX}})
        built = built && refuse(filter, SCMP_SYS(ioctl), EPERM, problem,
                                {argument(1, SCMP_CMP_EQ, request)});
    for (const scmp_datum_t option : kRefusedPrctl)
        built = built &&
                refuse(filter, SCMP_SYS(prctl), EPERM, problem, {argument(0, SCMP_CMP_EQ, option)});

    if (kind == SandboxKind::landlock) {
        for (const int syscall : kRefusedToASingleProcess)
            built = built && refuse(filter, syscall, EPERM, problem);
        // Threads only: a clone without CLONE_THREAD is a new process.
        built = built && refuse(filter, SCMP_SYS(clone), EPERM, problem,
                                {argument(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)});
        // Signals to itself alone (raise and abort use tgkill with its own id); the host and
        // every other process are out of reach.
        const auto own = static_cast<scmp_datum_t>(self);
        for (const int syscall : {SCMP_SYS(kill), SCMP_SYS(tgkill), SCMP_SYS(rt_sigqueueinfo),
                                  SCMP_SYS(rt_tgsigqueueinfo)})
            built =
                built && refuse(filter, syscall, EPERM, problem, {argument(0, SCMP_CMP_NE, own)});
    }
    if (!built) return {};
    return context;
}

}  // namespace

SeccompProgram bubblewrapSeccompProgram() {
    SeccompProgram program;
    const FilterContext filter = buildFilter(SandboxKind::bubblewrap, 0, program.problem);
    if (!filter) return program;
    // libseccomp writes the program to a descriptor; a memfd of the host's own holds it.
    const foundation::FileDescriptor memory(::memfd_create("quellin-seccomp", MFD_CLOEXEC));
    if (!memory) {
        program.problem = std::string("seccomp: no memory file: ") + std::strerror(errno);
        return program;
    }
    if (const int result = seccomp_export_bpf(filter.get(), memory.get()); result != 0) {
        program.problem = failure("exporting the program", result);
        return program;
    }
    if (::lseek(memory.get(), 0, SEEK_SET) != 0) {
        program.problem = std::string("seccomp: ") + std::strerror(errno);
        return program;
    }
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(memory.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            program.problem = std::string("seccomp: reading the program: ") + std::strerror(errno);
            program.instructions.clear();
            return program;
        }
        if (got == 0) break;
        program.instructions.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return program;
}

std::optional<std::string> loadSingleProcessFilter(pid_t self) {
    std::string problem;
    const FilterContext filter = buildFilter(SandboxKind::landlock, self, problem);
    if (!filter) return problem;
    if (const int result = seccomp_load(filter.get()); result != 0)
        return failure("loading the filter", result);
    return std::nullopt;
}

}  // namespace host::sandbox
