// Landlock applied for real, in a child of the test: the child then reads only what its rules
// let it read and writes only where they let it write, whatever the file's own rights say (the
// test runs as root in CI, where those say yes to everything).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "host/sandbox/Landlock.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

int errnoOfOpen(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

TEST(LandlockTest, TheProcessReachesOnlyWhatItsRulesName) {
    if (host::sandbox::landlockABI() < 1) GTEST_SKIP() << "the kernel has no Landlock";
    testing_support::TemporaryDirectory scratch;
    const fs::path readable = scratch.write("readable/file", "r");
    const fs::path writable = scratch.path() / "writable";
    fs::create_directories(writable);
    const fs::path elsewhere = scratch.write("elsewhere/secret", "s");
    struct Case {
        const char* name;
        fs::path path;
        int flags;
        int expected;
    };
    const Case cases[] = {
        {"read a readable file", readable, O_RDONLY, 0},
        {"write a readable file", readable, O_WRONLY, EACCES},
        {"read a file elsewhere", elsewhere, O_RDONLY, EACCES},
        {"make a file where it may write", writable / "made", O_WRONLY | O_CREAT, 0},
        {"make a file beside what it may read", readable.parent_path() / "made", O_WRONLY | O_CREAT,
         EACCES},
        {"make a file in the scratch folder", scratch.path() / "made", O_WRONLY | O_CREAT, EACCES},
    };
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(results[0]);
        ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
        if (host::sandbox::restrictWithLandlock(
                {{readable.parent_path(), "/no/such/folder"}, {writable}}))
            ::_exit(2);
        for (const Case& c : cases) {
            const int result = errnoOfOpen(c.path, c.flags);
            (void)!::write(results[1], &result, sizeof result);
        }
        ::_exit(0);
    }
    ::close(results[1]);
    for (const Case& c : cases) {
        int result = -1;
        ASSERT_EQ(::read(results[0], &result, sizeof result), static_cast<ssize_t>(sizeof result))
            << c.name << ": the child could not restrict itself";
        EXPECT_EQ(result, c.expected) << c.name;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::close(results[0]);
    EXPECT_TRUE(fs::exists(writable / "made"));
    EXPECT_FALSE(fs::exists(scratch.path() / "made"));
}

TEST(LandlockTest, ARuleThatCannotBeMadeIsAReasonNotToRun) {
    if (host::sandbox::landlockABI() < 1) GTEST_SKIP() << "the kernel has no Landlock";
    testing_support::TemporaryDirectory scratch;
    // A link that points to itself cannot be opened; unlike a missing path, it cannot be left
    // out as unreachable.
    fs::create_symlink("loop", scratch.path() / "loop");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
        const auto problem = host::sandbox::restrictWithLandlock({{scratch.path() / "loop"}, {}});
        ::_exit(problem && problem->find("loop") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the rule's failure is told";
}

}  // namespace
