#include "support/RunningHost.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/ChildProcess.hpp"

namespace testing_support {

using Clock = std::chrono::steady_clock;

bool includes(const nlohmann::json& event, const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (!event.contains(key) || event[key] != value) return false;
    }
    return true;
}

RunningHost::RunningHost(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment,
                         const std::vector<std::string>& through) {
    int outputPipe[2], errorPipe[2];
    if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    std::vector<std::string> argumentTexts = through;
    argumentTexts.emplace_back(QUELLIN_HOST_PROGRAM);
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    // The host serves the widget center on the session bus: never on the developer's own, where
    // it would meet a real host or the other tests' hosts, but only on a bus the test names.
    std::map<std::string, std::string> withBus = environment;
    withBus.try_emplace("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quellin-tests/no-bus");
    std::vector<std::string> environmentTexts = environmentWith(withBus);
    std::vector<char*> argv = nullTerminated(argumentTexts);
    std::vector<char*> envp = nullTerminated(environmentTexts);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outputPipe[1]);
    close(errorPipe[1]);
    output_ = outputPipe[0];
    error_ = errorPipe[0];
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start quellin-host: ") +
                                 std::strerror(spawned));
}

RunningHost::~RunningHost() {
    // Ended as a person or a service manager ends it, so that it removes its scratch folder
    // and ends its request; killed outright only when it will not go. A host killed outright
    // leaves its scratch folder to the next host in that temporary folder, and a test run's
    // last one would stay there.
    if (!exitStatus_ && pid_ > 0) (void)stop(SIGTERM);
    if (output_ >= 0) close(output_);
    if (error_ >= 0) close(error_);
}

bool RunningHost::pump(std::chrono::milliseconds timeout) {
    std::vector<pollfd> fds;
    if (output_ >= 0) fds.push_back({output_, POLLIN, 0});
    if (error_ >= 0) fds.push_back({error_, POLLIN, 0});
    if (fds.empty()) return false;
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
    // A timeout is not an end: false is returned only when both pipes were closed before the call,
    // so a waiting loop still looks at events from the last read.
    if (ready <= 0) return true;
    for (const pollfd& fd : fds) {
        if (fd.revents == 0) continue;
        char buffer[65536];
        const ssize_t got = read(fd.fd, buffer, sizeof buffer);
        if (got <= 0) {
            close(fd.fd);
            (fd.fd == output_ ? output_ : error_) = -1;
            continue;
        }
        if (fd.fd == error_) {
            standardError_.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        partialLine_.append(buffer, static_cast<std::size_t>(got));
        // A read may stop in the middle of a line; the rest waits in partialLine_ for the next
        // one. Each whole line must be JSON, as parse throws on anything else, an empty line
        // included.
        for (std::size_t newline; (newline = partialLine_.find('\n')) != std::string::npos;) {
            const std::string line = partialLine_.substr(0, newline);
            partialLine_.erase(0, newline + 1);
            events_.push_back(nlohmann::json::parse(line));
        }
    }
    return true;
}

std::optional<RunningHost::Event> RunningHost::waitFor(const Predicate& matches,
                                                       std::chrono::milliseconds timeout,
                                                       std::size_t from) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        for (std::size_t i = from; i < events_.size(); ++i) {
            if (matches(events_[i])) return events_[i];
        }
        from = std::max(from, events_.size());
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        if (!pump(std::min(left, std::chrono::milliseconds(100)))) return std::nullopt;
    }
}

std::optional<RunningHost::Event> RunningHost::waitFor(const std::string& name, const Event& fields,
                                                       std::chrono::milliseconds timeout,
                                                       std::size_t from) {
    return waitFor(
        [&](const Event& event) {
            return event.value("event", "") == name && includes(event, fields);
        },
        timeout, from);
}

void RunningHost::readFor(std::chrono::milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (!pump(std::max(left, std::chrono::milliseconds(1)))) {
            std::this_thread::sleep_until(deadline);
            return;
        }
    }
}

std::vector<RunningHost::Event> RunningHost::eventsNamed(const std::string& name) const {
    std::vector<Event> named;
    for (const Event& event : events_) {
        if (event.value("event", "") == name) named.push_back(event);
    }
    return named;
}

std::optional<int> RunningHost::waitForExit(std::chrono::milliseconds timeout) {
    if (exitStatus_) return exitStatus_;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Reading while waiting matters: a host that fills a pipe would block in its write and
        // never exit.
        pump(std::chrono::milliseconds(20));
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // What the host wrote just before it ended may still be in the pipes, so they are read
            // to their end before the status is returned.
            while (pump(std::chrono::milliseconds(20)) && (output_ >= 0 || error_ >= 0)) {
            }
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitStatus_;
        }
    }
    return std::nullopt;
}

int RunningHost::stop(int signal, std::chrono::milliseconds timeout) {
    if (!exitStatus_) kill(pid_, signal);
    if (const std::optional<int> status = waitForExit(timeout)) return *status;
    kill(pid_, SIGKILL);
    return waitForExit(std::chrono::seconds(5)).value_or(-1);
}

}  // namespace testing_support
