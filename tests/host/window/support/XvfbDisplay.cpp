#include "support/XvfbDisplay.hpp"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include "support/ChildProcess.hpp"

namespace testing_support {

XvfbDisplay::XvfbDisplay(int width, int height) {
    const std::unique_ptr<gchar, decltype(&g_free)> xvfb(g_find_program_in_path("Xvfb"), g_free);
    if (!xvfb) {
        problem_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        problem_ = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, numberPipe[0]);
    // Its chatter about fonts and keymaps is of no use to a test.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{xvfb.get(), "-displayfd", std::to_string(numberPipe[1]), "-screen", "0",
                                       std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                       "tcp", "-noreset"};
    std::vector<std::string> environment = environmentWith({});
    std::vector<char*> argv = nullTerminated(arguments);
    std::vector<char*> envp = nullTerminated(environment);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(numberPipe[1]);
    if (spawned != 0) {
        close(numberPipe[0]);
        pid_ = -1;
        problem_ = std::string("cannot start Xvfb: ") + std::strerror(spawned);
        return;
    }
    // Xvfb writes the display number and a newline once it accepts connections.
    pollfd ready{numberPipe[0], POLLIN, 0};
    std::string printed;
    while (printed.find('\n') == std::string::npos && poll(&ready, 1, 20'000) > 0) {
        char buffer[64];
        const ssize_t got = read(numberPipe[0], buffer, sizeof buffer);
        if (got <= 0) break;
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(numberPipe[0]);
    if (printed.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not say which display it runs";
        return;
    }
    name_ = ":" + printed.substr(0, printed.find('\n'));
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace testing_support
