#pragma once
// Landlock, the kernel's sandbox for unprivileged processes: the calling process (and all it
// starts) may then reach only the files its rules name, however its rights on disk read. Every
// kernel from ABI 1 on is used for all it offers: the rules handle each file right that ABI
// knows, ABI 4 and later also refuse every TCP bind and connect, and ABI 6 and later also
// refuse signals to processes outside the sandbox and connections to abstract Unix sockets
// made outside it. Restricting is for good: nothing undoes it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host::sandbox {

/// The running kernel's Landlock ABI; 0 when it has no Landlock or has it turned off.
[[nodiscard]] int landlockABI();

struct LandlockRules {
    /// Folders and files that may be read (a folder: all beneath it, listed and read).
    std::vector<std::filesystem::path> readable;
    /// Folders and files that may be read and written: files and folders made, changed and
    /// removed beneath them, never run.
    std::vector<std::filesystem::path> writable;

    friend bool operator==(const LandlockRules&, const LandlockRules&) = default;
};

/// Restricts the calling process to `rules` with everything the kernel's ABI offers. Missing
/// paths are left out: they cannot be reached either way. Why it could not, or nothing once it
/// holds. The caller must have set no_new_privs (or hold CAP_SYS_ADMIN).
[[nodiscard]] std::optional<std::string> restrictWithLandlock(const LandlockRules& rules);

}  // namespace host::sandbox
