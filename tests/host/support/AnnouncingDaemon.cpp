/*
 * Starts a program that holds the write end of a pipe and reads the other end until a whole line
 * has come. The constructor does all of this and puts a failure into the problem text, so a caller
 * looks there before using the announcement. The destructor stops whatever was started, even a
 * program that never announced itself.
 */
#include "support/AnnouncingDaemon.hpp"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>

#include "support/ChildProcess.hpp"

namespace testing_support {

AnnouncingDaemon::AnnouncingDaemon(const std::string& program, const std::string& package,
                                   std::vector<std::string> arguments,
                                   std::chrono::milliseconds timeout) {
    // GLib allocates the path it finds, so it is freed with g_free on every way out; null means
    // the program was not found.
    const std::unique_ptr<gchar, decltype(&g_free)> path(g_find_program_in_path(program.c_str()),
                                                         g_free);
    if (!path) {
        problem_ = program + " is not installed (Debian package " + package + ")";
        return;
    }
    int announcePipe[2];
    if (pipe(announcePipe) != 0) {
        problem_ = "pipe failed";
        return;
    }
    for (std::string& argument : arguments) {
        // Replaces the first "{fd}" of each argument, four characters long: with descriptor 7,
        // "--print-address={fd}" becomes "--print-address=7". The pipe is made without
        // close-on-exec, so the number still holds in the program.
        if (const std::size_t at = argument.find("{fd}"); at != std::string::npos) {
            argument.replace(at, 4, std::to_string(announcePipe[1]));
        }
    }
    arguments.insert(arguments.begin(), path.get());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, announcePipe[0]);
    // Its chatter (fonts, keymaps, limits it cannot raise) is of no use to a test.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> environment = environmentWith({});
    std::vector<char*> argv = nullTerminated(arguments);
    std::vector<char*> envp = nullTerminated(environment);
    // posix_spawn returns the error number itself, which is why strerror gets this result and not
    // errno.
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end is open, a program that died early would not show as end of
    // file, and the loop would sit out its timeout.
    close(announcePipe[1]);
    if (spawned != 0) {
        close(announcePipe[0]);
        // After a failed spawn the value of pid_ is unspecified; -1 keeps the destructor from
        // signalling it.
        pid_ = -1;
        problem_ = "cannot start " + program + ": " + std::strerror(spawned);
        return;
    }
    pollfd ready{announcePipe[0], POLLIN, 0};
    std::string written;
    // A line may arrive in pieces, so they are gathered until a newline is among them. The timeout
    // counts anew for each wait.
    while (written.find('\n') == std::string::npos &&
           poll(&ready, 1, static_cast<int>(timeout.count())) > 0) {
        char buffer[512];
        const ssize_t got = read(announcePipe[0], buffer, sizeof buffer);
        if (got <= 0) break;
        written.append(buffer, static_cast<std::size_t>(got));
    }
    close(announcePipe[0]);
    if (written.find('\n') == std::string::npos) {
        // pid_ stays set here, so the destructor still stops the silent program.
        problem_ = program + " did not say it was ready";
        return;
    }
    announcement_ = written.substr(0, written.find('\n'));
}

AnnouncingDaemon::~AnnouncingDaemon() {
    // Needed because kill takes -1 as every process it may signal and 0 as its own process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the program to end, so that no zombie is left behind.
    waitpid(pid_, &status, 0);
}

}  // namespace testing_support
