/*
 * Turns a policy document, found through an environment variable, into restrictions on the calling
 * process. The document is read to its end and decoded, one of two entry functions runs according
 * to its kind, and one line with the outcome goes to the status descriptor the policy names.
 * Helpers return a reason on failure and nothing on success, so the first reason stops the
 * sequence and ends up in `problem`. Until the policy is decoded there is no status descriptor, so
 * earlier failures show in the returned value alone.
 */
#include "host/sandbox/LauncherSandbox.hpp"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "foundation/FileDescriptor.hpp"
#include "host/sandbox/Landlock.hpp"
#include "host/sandbox/PolicyHandOver.hpp"
#include "host/sandbox/SeccompFilter.hpp"

namespace host::sandbox {

namespace {

std::string systemFailure(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

/// The policy document on `descriptor`, which is closed; nothing when it cannot be read whole.
std::optional<std::string> readPolicy(foundation::FileDescriptor descriptor) {
    std::string document;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(descriptor.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return document;
        document.append(buffer.data(), static_cast<std::size_t>(got));
        // Checked after each append, so the text outgrows the limit by at most one buffer (4096
        // bytes) before it is refused; a document of exactly the limit passes.
        if (document.size() > kPolicyByteLimit) return std::nullopt;
    }
}

/// Gives up every capability for good: the bounding set (so that none comes back), the
/// ambient set, then the permitted and effective ones. A process without CAP_SETPCAP holds none
/// worth dropping from the bounding set, and nothing it runs could gain one.
std::optional<std::string> dropCapabilities() {
    // The kernel refuses the first number it does not know, which ends the loop, so no highest
    // capability has to be named here. This comes before capset because dropping from the bounding
    // set needs CAP_SETPCAP.
    for (int capability = 0; ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) >= 0; ++capability) {
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && errno != EPERM)
            return systemFailure("dropping the capability bounding set");
    }
    // EINVAL is let through for kernels that have no ambient set, where there is nothing to clear.
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL)
        return systemFailure("clearing the ambient capabilities");
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 splits each set into two 32-bit words; leaving both zero empties the permitted,
    // effective and inheritable sets.
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> none{};
    if (::syscall(SYS_capset, &header, none.data()) != 0)
        return systemFailure("dropping the capabilities");
    return std::nullopt;
}

// The order matters: once the capabilities are gone, the kernel accepts Landlock rules and a
// seccomp filter only from a process with no_new_privs set, so that comes first.
std::optional<std::string> enterLandlock(const HandedOverPolicy& policy) {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return systemFailure("no_new_privs");
    if (auto problem = dropCapabilities()) return problem;
    if (auto problem = restrictWithLandlock(policy.rules)) return problem;
    return loadSingleProcessFilter(::getpid());
}

std::optional<std::string> enterBubblewrap(const HandedOverPolicy& policy) {
    // Zero or less means no limit of the policy's own: the inherited one stays.
    if (policy.tasks <= 0) return std::nullopt;
    // The hard limit equals the soft one, so an unprivileged process cannot raise it again.
    const rlimit tasks{static_cast<rlim_t>(policy.tasks), static_cast<rlim_t>(policy.tasks)};
    if (::setrlimit(RLIMIT_NPROC, &tasks) != 0) return systemFailure("the task limit");
    return std::nullopt;
}

void tell(int descriptor, const std::string& word) {
    const std::string line = word + "\n";
    (void)!::write(descriptor, line.data(), line.size());
}

}  // namespace

LauncherSandbox enterHandedOverSandbox() {
    LauncherSandbox entered;
    const char* named = std::getenv(kPolicyDescriptorVariable);
    if (named == nullptr) return entered;
    entered.requested = true;
    int descriptor = -1;
    const std::string_view text(named);
    // Parsed before the variable is unset, since `text` points into the environment.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), descriptor);
    // The extension is not told where its sandbox came from.
    ::unsetenv(kPolicyDescriptorVariable);
    // The whole text must be one number: "12" gives 12, while "12x", "-3" and an empty text are
    // refused.
    if (error != std::errc() || end != text.data() + text.size() || descriptor < 0) {
        entered.problem = "the sandbox's policy names no descriptor";
        return entered;
    }
    const std::optional<std::string> document = readPolicy(foundation::FileDescriptor(descriptor));
    const std::optional<HandedOverPolicy> policy =
        document ? decodeHandOver(*document) : std::nullopt;
    if (!policy) {
        entered.problem = "the sandbox's policy cannot be read";
        return entered;
    }
    // Owned from here on, so each return below closes it after the line is written.
    const foundation::FileDescriptor status(policy->statusDescriptor);
    std::optional<std::string> problem =
        policy->kind == SandboxKind::landlock ? enterLandlock(*policy) : enterBubblewrap(*policy);
    if (problem) {
        entered.problem = "cannot enter the " + std::string(sandboxKindNames.nameOf(policy->kind)) +
                          " sandbox: " + *problem;
        tell(status.get(), std::string(kRefusedWord) + entered.problem);
        return entered;
    }
    std::string applied =
        std::string(kAppliedWord) + std::string(sandboxKindNames.nameOf(policy->kind));
    if (policy->kind == SandboxKind::landlock) applied += " ABI " + std::to_string(landlockABI());
    tell(status.get(), applied);
    return entered;
}

}  // namespace host::sandbox
