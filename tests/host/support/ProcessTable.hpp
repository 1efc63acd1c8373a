#pragma once
// What runs on the machine, read from /proc, for tests that check the host leaves no process
// behind: a process that has ended but is not yet reaped (a zombie) counts as gone, since a
// container's first process may be slow to reap the orphans it inherits. A sandboxed request's
// processes know only their own namespace's ids, so they are found by their command lines.

#include <dirent.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/UniqueHandle.hpp"

namespace testing_support {

/// The state letter and process group of a process, from /proc/<pid>/stat; state '\0' when it
/// is gone.
struct ProcessStatus {
    char state = '\0';
    int group = 0;
};

inline ProcessStatus processStatus(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::stringstream text;
    text << stat.rdbuf();
    const std::string line = text.str();
    const std::size_t commandEnd = line.rfind(')');
    if (commandEnd == std::string::npos) return {};
    std::istringstream fields(line.substr(commandEnd + 1));
    ProcessStatus status;
    int parent = 0;
    fields >> status.state >> parent >> status.group;
    return fields ? status : ProcessStatus{};
}

/// True while `pid` runs (a zombie does not).
inline bool isRunning(int pid) {
    const char state = processStatus(pid).state;
    return state != '\0' && state != 'Z';
}

/// The arguments of a process, from /proc/<pid>/cmdline; empty when it is gone.
inline std::vector<std::string> commandLineOf(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
    return arguments;
}

/// Every process id of the machine.
inline std::vector<int> processIds() {
    std::vector<int> ids;
    const foundation::UniqueHandle<DIR, closedir> proc(opendir("/proc"));
    if (!proc) return ids;
    while (const dirent* entry = readdir(proc.get())) {
        int pid = 0;
        const std::string_view name(entry->d_name);
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error == std::errc() && end == name.data() + name.size()) ids.push_back(pid);
    }
    return ids;
}

/// The running processes whose program is `program` (their first argument), in whatever
/// namespace they run: a launcher in its sandbox, and every process it forked.
inline std::vector<int> runningProcessesOf(const std::string& program) {
    std::vector<int> found;
    for (const int pid : processIds()) {
        const std::vector<std::string> arguments = commandLineOf(pid);
        if (!arguments.empty() && arguments.front() == program && isRunning(pid))
            found.push_back(pid);
    }
    return found;
}

/// The running processes, but `except`, with an argument that holds `text`: whatever a test's
/// host and its requests left running (bwrap names the launcher among its arguments).
inline std::vector<int> runningProcessesMentioning(const std::string& text, int except = 0) {
    std::vector<int> found;
    for (const int pid : processIds()) {
        if (pid == except || !isRunning(pid)) continue;
        for (const std::string& argument : commandLineOf(pid)) {
            if (argument.find(text) != std::string::npos) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

/// The running processes of process group `group`.
inline std::vector<int> runningProcessesInGroup(int group) {
    std::vector<int> members;
    const foundation::UniqueHandle<DIR, closedir> proc(opendir("/proc"));
    if (!proc) return members;
    while (const dirent* entry = readdir(proc.get())) {
        int pid = 0;
        const std::string_view name(entry->d_name);
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || end != name.data() + name.size()) continue;
        const ProcessStatus status = processStatus(pid);
        if (status.group == group && status.state != 'Z' && status.state != '\0')
            members.push_back(pid);
    }
    return members;
}

}  // namespace testing_support
