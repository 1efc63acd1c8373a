#pragma once
// How the host hands a sandbox's policy to the launcher, which applies what cannot be applied
// from outside: the host writes it into a pipe the launcher inherits, names that descriptor in
// the environment, and reads the launcher's word on a second pipe. The launcher is the
// platform's part of the bundle, not the widget's: it applies the policy before any of the
// extension's code is loaded, and refuses to load it when it cannot.
//
// The document is a list of records, each a key and a value ended by NUL (no path holds one):
//   kind landlock | bubblewrap     which sandbox the request runs in
//   read PATH                      Landlock: a folder or file it may read (repeated)
//   write PATH                     Landlock: a folder or file it may read and write (repeated)
//   tasks N                        the most processes and threads, where the kernel counts them
//   status FD                      where the launcher says "applied ..." or "refused: why"
// A pure encoding; what each record does is LauncherSandbox's.

#include <optional>
#include <string>
#include <string_view>

#include "host/sandbox/Landlock.hpp"
#include "host/sandbox/SandboxKind.hpp"
#include "host/sandbox/SandboxPolicy.hpp"

namespace host::sandbox {

/// The variable that names the descriptor the policy is read from.
inline constexpr const char* kPolicyDescriptorVariable = "QUELLIN_SANDBOX_POLICY_FD";
/// The descriptors the host puts the policy and the launcher's word on in the launcher.
inline constexpr int kPolicyDescriptor = 3;
inline constexpr int kStatusDescriptor = 4;
/// The launcher's exit status when it refuses to run the extension outside the sandbox asked for.
inline constexpr int kSandboxRefusedStatus = 126;
/// The start of the launcher's word when it applied the policy, and when it refused it.
inline constexpr std::string_view kAppliedWord = "applied ";
inline constexpr std::string_view kRefusedWord = "refused: ";
/// The most a policy document may hold.
inline constexpr std::size_t kPolicyByteLimit = 1 << 16;

struct HandedOverPolicy {
    SandboxKind kind = SandboxKind::none;
    LandlockRules rules;
    int tasks = 0;
    int statusDescriptor = -1;

    friend bool operator==(const HandedOverPolicy&, const HandedOverPolicy&) = default;
};

/// What the launcher applies of `policy` in a sandbox of `kind`: for Landlock, the same reading
/// and writing as bubblewrap's view (the system's paths, the bundle, the container, the
/// pictures, the three devices, and the process's own /proc folder); for both, the task limit.
[[nodiscard]] HandedOverPolicy handOverOf(SandboxKind kind, const SandboxPolicy& policy);

[[nodiscard]] std::string encodeHandOver(const HandedOverPolicy& policy);
/// The policy in `document`; nothing when it is not one (a record cut short, a key or kind it
/// does not know, a number that is none, no kind or status).
[[nodiscard]] std::optional<HandedOverPolicy> decodeHandOver(std::string_view document);

}  // namespace host::sandbox
