#include "support/PrivateSessionBus.hpp"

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

namespace {

// unix:dir lets the daemon create a socket with a name of its own choosing in the folder.
constexpr const char* kConfiguration = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    const std::unique_ptr<gchar, decltype(&g_free)> daemon(g_find_program_in_path("dbus-daemon"), g_free);
    if (!daemon) {
        problem_ = "dbus-daemon is not installed (Debian package dbus-daemon)";
        return;
    }
    std::string configuration = kConfiguration;
    configuration.replace(configuration.find("@FOLDER@"), 8, folder_.path().string());
    const std::string configurationFile = folder_.write("bus.conf", configuration).string();

    int addressPipe[2];
    if (pipe(addressPipe) != 0) {
        problem_ = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, addressPipe[0]);
    std::vector<std::string> arguments{daemon.get(), "--nofork", "--config-file=" + configurationFile,
                                       "--print-address=" + std::to_string(addressPipe[1])};
    std::vector<std::string> environment = environmentWith({});
    std::vector<char*> argv = nullTerminated(arguments);
    std::vector<char*> envp = nullTerminated(environment);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(addressPipe[1]);
    if (spawned != 0) {
        close(addressPipe[0]);
        pid_ = -1;
        problem_ = std::string("cannot start dbus-daemon: ") + std::strerror(spawned);
        return;
    }
    // The daemon prints its address, then a newline, once it listens.
    pollfd ready{addressPipe[0], POLLIN, 0};
    std::string printed;
    while (printed.find('\n') == std::string::npos && poll(&ready, 1, 10'000) > 0) {
        char buffer[512];
        const ssize_t got = read(addressPipe[0], buffer, sizeof buffer);
        if (got <= 0) break;
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(addressPipe[0]);
    if (printed.find('\n') == std::string::npos) {
        problem_ = "dbus-daemon printed no address";
        return;
    }
    address_ = printed.substr(0, printed.find('\n'));
}

PrivateSessionBus::~PrivateSessionBus() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace testing_support
