#pragma once
// What one request's sandbox lets the extension reach, whichever sandbox applies it: read-only,
// the system's libraries, fonts and their caches, the extension's bundle and its app group's
// container; read and write, the request's picture folder and nothing else; and the few
// environment variables the extension reads. bubblewrap mounts it as the whole file system the
// extension sees; Landlock, in the launcher, turns it into access rules. Paths are absolute and
// the same inside as outside, so the store finds the container and the host finds the pictures
// where the extension says they are. A plain value.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host::sandbox {

/// A path of the system that the extension may read.
struct SystemPath {
    std::filesystem::path path;
    /// For a link, where it points; it stays a link in bubblewrap's view (Debian's /lib points
    /// to usr/lib, /etc/localtime names the time zone by where it points). Nothing for a folder
    /// or a file.
    std::optional<std::filesystem::path> linkTarget;

    friend bool operator==(const SystemPath&, const SystemPath&) = default;
};

using EnvironmentVariables = std::vector<std::pair<std::string, std::string>>;

/// The device nodes a library may open, whichever sandbox applies the policy: randomness to
/// read, and the null device to write into. /dev/zero is left out: a shared mapping of it is
/// shared memory outside the sandbox's bounded folders.
inline constexpr std::array<const char*, 2> kReadableDevices{"/dev/random", "/dev/urandom"};
inline constexpr const char* kNullDevice = "/dev/null";

struct SandboxPolicy {
    std::vector<SystemPath> system;
    /// The folder of the launcher and its libraries and resources; empty: none.
    std::filesystem::path bundle;
    /// The app group's container, when the extension has one and it exists.
    std::optional<std::filesystem::path> container;
    /// The request's picture folder, the one place it may write; empty: none.
    std::filesystem::path pictures;
    /// Everything the extension's environment holds.
    EnvironmentVariables environment;
    /// The most each memory-backed folder of bubblewrap's view (its private /tmp and /dev/shm)
    /// may hold; what they hold counts against the footprint cap too.
    std::uint64_t scratchBytes = 0;
    /// The most processes and threads of the sandbox, where the kernel can count them.
    int tasks = 0;
};

/// The parts of this machine's system an extension needs, as far as they exist: /usr (with the
/// libraries, fonts and ICU's data), Debian's links or folders /bin, /lib and the like at the
/// top, the dynamic loader's cache, the time zone, fontconfig's configuration and its system
/// cache, and the user's fontconfig cache in `cacheHome` (the folder XDG_CACHE_HOME names).
[[nodiscard]] std::vector<SystemPath> systemPaths(
    const std::optional<std::filesystem::path>& cacheHome);

/// The variables of `hostEnvironment` ("NAME=value" each) that an extension reads: the locale's
/// and the time zone's, the sanitizers' settings of a sanitized build and the drawing's timing
/// trace; then XDG_DATA_HOME as `dataHome` (where the container is found) and XDG_CACHE_HOME as
/// `cacheHome`, each when given. Nothing else: no display, no session bus, no home.
[[nodiscard]] EnvironmentVariables sandboxEnvironment(
    const std::vector<std::string>& hostEnvironment,
    const std::optional<std::filesystem::path>& dataHome,
    const std::optional<std::filesystem::path>& cacheHome);

/// The folder XDG_CACHE_HOME names in `hostEnvironment`, or ~/.cache; nothing without either.
[[nodiscard]] std::optional<std::filesystem::path> cacheHomeOf(
    const std::vector<std::string>& hostEnvironment);

}  // namespace host::sandbox
