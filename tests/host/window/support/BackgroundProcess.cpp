/*
 * Launches a program without waiting for it to become ready; callers decide that by their own
 * means and use running() to notice an early end. The destructor and running() share pid_, where a
 * value of 0 or less means there is nothing left to signal or wait for. Standard error goes to a
 * file that errors() reads back.
 */
#include "support/BackgroundProcess.hpp"

#include <fcntl.h>
#include <glib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace testing_support {

BackgroundProcess::BackgroundProcess(std::vector<std::string> arguments, const std::string& package,
                                     const std::map<std::string, std::string>& environment,
                                     const std::filesystem::path& errorLog)
    : errorLog_(errorLog) {
    // A name containing a slash is checked as a path, so fixed locations outside the PATH work
    // too; at() throws on an empty list.
    const std::unique_ptr<gchar, decltype(&g_free)> path(
        g_find_program_in_path(arguments.at(0).c_str()), g_free);
    if (!path) {
        problem_ = arguments[0] + " is not installed (Debian package " + package + ")";
        return;
    }
    arguments[0] = path.get();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // O_TRUNC empties an earlier log, so errors() reports this run alone.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> variables = environmentWith(environment);
    std::vector<char*> argv = nullTerminated(arguments);
    std::vector<char*> envp = nullTerminated(variables);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        // posix_spawn returns the error number rather than setting errno.
        problem_ = "cannot start " + arguments[0] + ": " + std::strerror(spawned);
    }
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool BackgroundProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still running; otherwise it has been reaped here.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    // The system may reuse a reaped process id, so forgetting it keeps the destructor from
    // signalling a stranger.
    pid_ = -1;
    return false;
}

std::string BackgroundProcess::errors() const {
    return readFile(errorLog_);
}

}  // namespace testing_support
