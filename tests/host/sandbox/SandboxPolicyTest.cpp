// What every request's sandbox holds of the host's environment and system: only the variables
// an extension reads, and the system's paths as this machine has them.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/sandbox/SandboxPolicy.hpp"

namespace {

using namespace host::sandbox;
namespace fs = std::filesystem;

// Runs one made-up host environment through the filter twice, with and without the two folders.
TEST(SandboxPolicyTest, TheEnvironmentHoldsOnlyWhatTheExtensionReads) {
    // Some entries are there to catch loose matching: LANGUAGES_SPOKEN begins like LANG and
    // LANGUAGE but is neither, NOEQUALS has no value to split off, and "=nameless" has an empty
    // name. None of them may come through.
    const std::vector<std::string> host{"LANG=de_DE.UTF-8",
                                        "LC_TIME=en_GB.UTF-8",
                                        "TZ=Europe/Berlin",
                                        "LANGUAGE=de:en",
                                        "ASAN_OPTIONS=detect_leaks=1",
                                        "DISPLAY=:0",
                                        "XAUTHORITY=/home/a/.Xauthority",
                                        "WAYLAND_DISPLAY=wayland-0",
                                        "DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/1000/bus",
                                        "HOME=/home/a",
                                        "PATH=/usr/bin",
                                        "SSH_AUTH_SOCK=/tmp/agent",
                                        "XDG_DATA_HOME=/elsewhere",
                                        "LD_PRELOAD=/tmp/evil.so",
                                        "LANGUAGES_SPOKEN=3",
                                        "NOEQUALS",
                                        "=nameless"};
    const EnvironmentVariables passed =
        sandboxEnvironment(host, fs::path("/home/a/.local/share"), fs::path("/home/a/.cache"));
    const EnvironmentVariables expected{
        {"LANG", "de_DE.UTF-8"},
        {"LC_TIME", "en_GB.UTF-8"},
        {"TZ", "Europe/Berlin"},
        {"LANGUAGE", "de:en"},
        {"ASAN_OPTIONS", "detect_leaks=1"},
        // The data folder the host found the container in, not the host's variable.
        {"XDG_DATA_HOME", "/home/a/.local/share"},
        {"XDG_CACHE_HOME", "/home/a/.cache"},
    };
    EXPECT_EQ(passed, expected);
    // Seven variables are expected above, so five remain here. A sixth would mean that the host's
    // own XDG_DATA_HOME=/elsewhere had come through once no folder was given to replace it.
    EXPECT_EQ(sandboxEnvironment(host, std::nullopt, std::nullopt).size(), expected.size() - 2)
        << "without a container or a cache, no data or cache folder";
}

TEST(SandboxPolicyTest, TheCacheFolderIsTheOneFontconfigUses) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        std::optional<fs::path> cache;
    };
    // An absolute XDG_CACHE_HOME wins over the home folder. A relative one falls back to ".cache"
    // under HOME, just as if it were unset, and with neither variable there is no cache folder at
    // all.
    const Case cases[] = {
        {"XDG_CACHE_HOME", {"HOME=/home/a", "XDG_CACHE_HOME=/var/cache/a"}, "/var/cache/a"},
        {"the home's", {"HOME=/home/a"}, "/home/a/.cache"},
        {"a relative XDG_CACHE_HOME counts for nothing",
         {"HOME=/home/a", "XDG_CACHE_HOME=cache"},
         "/home/a/.cache"},
        {"neither", {"PATH=/usr/bin"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(cacheHomeOf(c.environment), c.cache) << c.name;
}

// Compares the list with the file system it runs on instead of a fixed list, since "/lib" and its
// like are links on some systems and real folders on others.
TEST(SandboxPolicyTest, TheSystemsPathsAreThisMachinesWithLinksKept) {
    // The cache folder does not exist, so that the check near the end can see its fontconfig
    // folder left out.
    const std::vector<SystemPath> paths = systemPaths(fs::path("/no/such/cache"));
    const auto find = [&](const fs::path& path) {
        return std::find_if(paths.begin(), paths.end(),
                            [&](const SystemPath& system) { return system.path == path; });
    };
    // This has to be an ASSERT: the next line dereferences the iterator, which must not be the
    // end.
    ASSERT_NE(find("/usr"), paths.end());
    EXPECT_FALSE(find("/usr")->linkTarget);
    for (const SystemPath& path : paths) {
        std::error_code error;
        // symlink_status looks at the link itself, so a link whose target is missing still counts
        // as existing. The error code keeps a failed lookup from throwing, and the check then
        // fails with the path's name.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path.path, error))) << path.path;
        EXPECT_EQ(path.linkTarget.has_value(), fs::is_symlink(path.path)) << path.path;
        if (path.linkTarget) {
            // read_symlink gives the target as the link stores it, without resolving it: a
            // relative "usr/lib" has to stay relative.
            EXPECT_EQ(*path.linkTarget, fs::read_symlink(path.path)) << path.path;
        }
    }
    EXPECT_EQ(find("/no/such/cache/fontconfig"), paths.end()) << "a missing cache is left out";
    EXPECT_EQ(find("/home"), paths.end());
    EXPECT_EQ(find("/etc"), paths.end()) << "a few files of /etc, never all of it";
}

}  // namespace
