#pragma once
// What runs on the machine, read from /proc, for tests that check the host leaves no process
// behind: a process that has ended but is not yet reaped (a zombie) counts as gone, since a
// container's first process may be slow to reap the orphans it inherits.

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
