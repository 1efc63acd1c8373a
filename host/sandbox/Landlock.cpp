#include "host/sandbox/Landlock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/FileDescriptor.hpp"

namespace host::sandbox {

namespace {

// The kernel's interface as of ABI 6, spelt here: Debian 12's headers know only ABI 2, and the
// kernel takes a larger structure as long as what it does not know is zero.
struct RulesetAttributes {
    std::uint64_t handledAccessFs = 0;
    std::uint64_t handledAccessNet = 0;
    std::uint64_t scoped = 0;
};

struct __attribute__((packed)) PathBeneathAttributes {
    std::uint64_t allowedAccess = 0;
    std::int32_t parentFd = -1;
};

constexpr unsigned kCreateRulesetVersion = 1U << 0;
constexpr int kRulePathBeneath = 1;

constexpr std::uint64_t kExecute = 1ULL << 0;
constexpr std::uint64_t kWriteFile = 1ULL << 1;
constexpr std::uint64_t kReadFile = 1ULL << 2;
constexpr std::uint64_t kReadDir = 1ULL << 3;
constexpr std::uint64_t kRemoveDir = 1ULL << 4;
constexpr std::uint64_t kRemoveFile = 1ULL << 5;
constexpr std::uint64_t kMakeChar = 1ULL << 6;
constexpr std::uint64_t kMakeDir = 1ULL << 7;
constexpr std::uint64_t kMakeReg = 1ULL << 8;
constexpr std::uint64_t kMakeSock = 1ULL << 9;
constexpr std::uint64_t kMakeFifo = 1ULL << 10;
constexpr std::uint64_t kMakeBlock = 1ULL << 11;
constexpr std::uint64_t kMakeSym = 1ULL << 12;
constexpr std::uint64_t kRefer = 1ULL << 13;                   // ABI 2
constexpr std::uint64_t kTruncate = 1ULL << 14;                // ABI 3
constexpr std::uint64_t kIoctlDev = 1ULL << 15;                // ABI 5
constexpr std::uint64_t kBindTcp = 1ULL << 0;                  // ABI 4
constexpr std::uint64_t kConnectTcp = 1ULL << 1;               // ABI 4
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ULL << 0;  // ABI 6
constexpr std::uint64_t kScopeSignal = 1ULL << 1;              // ABI 6

/// Every file right the given ABI knows.
std::uint64_t fileRightsOf(int abi) {
    std::uint64_t rights = kExecute | kWriteFile | kReadFile | kReadDir | kRemoveDir | kRemoveFile |
                           kMakeChar | kMakeDir | kMakeReg | kMakeSock | kMakeFifo | kMakeBlock |
                           kMakeSym;
    if (abi >= 2) rights |= kRefer;
    if (abi >= 3) rights |= kTruncate;
    if (abi >= 5) rights |= kIoctlDev;
    return rights;
}

constexpr std::uint64_t kReadRights = kReadFile | kReadDir;
/// Making, changing and removing files and folders: all but running, devices, sockets, FIFOs
/// and links.
constexpr std::uint64_t kWriteRights =
    kReadRights | kWriteFile | kRemoveDir | kRemoveFile | kMakeDir | kMakeReg | kRefer | kTruncate;

std::string failure(const std::string& step) {
    return "landlock: " + step + ": " + std::strerror(errno);
}

/// Adds a rule for `path` with `rights` (those the ruleset handles); a missing path is left out.
std::optional<std::string> allow(int ruleset, const std::filesystem::path& path,
                                 std::uint64_t rights, std::uint64_t handled) {
    const foundation::FileDescriptor beneath(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!beneath) {
        if (errno == ENOENT) return std::nullopt;
        return failure("opening " + path.string());
    }
    PathBeneathAttributes rule;
    rule.allowedAccess = rights & handled;
    // A file (not a folder) takes only the rights that act on a file.
    struct stat status {};
    if (::fstat(beneath.get(), &status) == 0 && !S_ISDIR(status.st_mode))
        rule.allowedAccess &= kExecute | kWriteFile | kReadFile | kTruncate | kIoctlDev;
    rule.parentFd = beneath.get();
    if (::syscall(SYS_landlock_add_rule, ruleset, kRulePathBeneath, &rule, 0) != 0)
        return failure("a rule for " + path.string());
    return std::nullopt;
}

}  // namespace

int landlockABI() {
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
    return abi < 0 ? 0 : static_cast<int>(abi);
}

std::optional<std::string> restrictWithLandlock(const LandlockRules& rules) {
    const int abi = landlockABI();
    if (abi < 1) return "landlock: the kernel has no Landlock, or it is turned off";
    RulesetAttributes attributes;
    attributes.handledAccessFs = fileRightsOf(abi);
    if (abi >= 4) attributes.handledAccessNet = kBindTcp | kConnectTcp;
    if (abi >= 6) attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
    // Older kernels refuse fields they do not know unless the size leaves them out.
    const std::size_t size = abi >= 6   ? sizeof attributes
                             : abi >= 4 ? offsetof(RulesetAttributes, scoped)
                                        : offsetof(RulesetAttributes, handledAccessNet);
    const foundation::FileDescriptor ruleset(
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0)));
    if (!ruleset) return failure("making the ruleset");
    for (const std::filesystem::path& path : rules.readable) {
        if (auto problem = allow(ruleset.get(), path, kReadRights, attributes.handledAccessFs))
            return problem;
    }
    for (const std::filesystem::path& path : rules.writable) {
        if (auto problem = allow(ruleset.get(), path, kWriteRights, attributes.handledAccessFs))
            return problem;
    }
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0)
        return failure("restricting the process");
    return std::nullopt;
}

}  // namespace host::sandbox
