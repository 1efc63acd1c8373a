/*
 * Starts a child with its three standard streams joined to pipes and gathers what it prints, then
 * its exit status. runProcess merges the environment, turns the texts into the pointer arrays that
 * posix_spawn takes, and serves the pipes from one poll loop that normally ends when both outputs
 * reach end of file. Only then does it wait for the child. Ignoring SIGPIPE affects the whole
 * calling process and stays in force after the call.
 */
#include "support/ChildProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testing_support {

namespace {

// Owns both ends and closes them on destruction, also when runProcess throws. The value -1 marks a
// closed end, so closing again does nothing.
struct Pipe {
    int readEnd = -1, writeEnd = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec keeps these descriptors out of the child, where only the dup2 copies
        // survive. Otherwise the child would hold the write end of its own input and never see it
        // end.
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeRead() {
        if (readEnd >= 0) close(readEnd);
        readEnd = -1;
    }
    void closeWrite() {
        if (writeEnd >= 0) close(writeEnd);
        writeEnd = -1;
    }
};

}  // namespace

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Overridden names are left out here and appended below, so each of them appears once.
        if (overrides.count(name) == 0) merged.push_back(text);
    }
    for (const auto& [name, value] : overrides) merged.push_back(name + "=" + value);
    return merged;
}

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

ProcessResult runProcess(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment,
                         const std::string& input) {
    // A child that exits without reading its input must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.readEnd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.writeEnd, STDERR_FILENO);

    // Copies, because posix_spawn takes pointers to non-const characters; they must outlive the
    // call.
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environmentCopy = environmentWith(environment);
    std::vector<char*> argv = nullTerminated(argumentCopy);
    std::vector<char*> envp = nullTerminated(environmentCopy);
    pid_t pid = 0;
    // The error comes back as the result, not in errno. The list of arguments must not be empty.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(spawned));
    in.closeRead();
    // While the parent kept a write end open, reading that output would never reach end of file.
    out.closeWrite();
    err.closeWrite();

    ProcessResult result;
    std::size_t written = 0;
    if (input.empty()) in.closeWrite();
    // Feed input and drain both outputs together, so a child that writes a lot before reading
    // everything never deadlocks against us.
    while (out.readEnd >= 0 || err.readEnd >= 0) {
        std::vector<pollfd> fds;
        if (in.writeEnd >= 0) fds.push_back({in.writeEnd, POLLOUT, 0});
        if (out.readEnd >= 0) fds.push_back({out.readEnd, POLLIN, 0});
        if (err.readEnd >= 0) fds.push_back({err.readEnd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& fd : fds) {
            // poll also reports hang-ups and errors unasked; the read below then returns no data
            // and closes that end.
            if (fd.revents == 0) continue;
            if (fd.fd == in.writeEnd) {
                const ssize_t n =
                    write(in.writeEnd, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                // A failed write, as when the child has stopped reading, drops the rest of the
                // input without failing the run.
                if (n < 0 || written == input.size()) in.closeWrite();
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(fd.fd, buffer, sizeof buffer);
            std::string& sink = fd.fd == out.readEnd ? result.standardOutput : result.standardError;
            if (n > 0) {
                sink.append(buffer, static_cast<std::size_t>(n));
            } else if (fd.fd == out.readEnd) {
                out.closeRead();
            } else {
                err.closeRead();
            }
        }
    }
    in.closeWrite();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 9 gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace testing_support
