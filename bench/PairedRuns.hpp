#pragma once
// Whole-process runs of a command against its floor, paired: each round runs both, the one
// first that ran second in the round before, so that both see the same load on the machine and
// neither always comes first. The processes write nothing to the terminal (their standard
// output goes to /dev/null, their standard error to a file that a failure reports).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

[[nodiscard]] inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// One run of `arguments` to its end: its wall time in milliseconds, or nothing, with its
/// standard error in `error`, when it could not be started or did not exit with status 0.
[[nodiscard]] inline std::optional<double> wallMilliseconds(
    const std::vector<std::string>& arguments, const std::string& errorFile, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        error = "cannot run " + arguments.front();
        return std::nullopt;
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream file(errorFile);
        std::ostringstream text;
        text << arguments.front() << " failed: " << file.rdbuf();
        error = text.str();
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct PairedTimes {
    std::vector<double> command, floor;
    [[nodiscard]] double ratio() const { return median(command) / median(floor); }
};

/// `rounds` paired runs, after `warmUps` rounds that are not counted (the page cache, the
/// fonts' caches); nothing, with the reason in `error`, when a run fails.
[[nodiscard]] inline std::optional<PairedTimes> pairedRuns(const std::vector<std::string>& command,
                                                           const std::vector<std::string>& floor,
                                                           int rounds, const std::string& errorFile,
                                                           std::string& error, int warmUps = 3) {
    PairedTimes times;
    for (int round = -warmUps; round < rounds; ++round) {
        const bool floorFirst = (round & 1) != 0;
        std::optional<double> a, b;
        if (floorFirst) b = wallMilliseconds(floor, errorFile, error);
        a = wallMilliseconds(command, errorFile, error);
        if (!floorFirst) b = wallMilliseconds(floor, errorFile, error);
        if (!a || !b) return std::nullopt;
        if (round < 0) continue;
        times.command.push_back(*a);
        times.floor.push_back(*b);
    }
    return times;
}

/// Rounds of paired runs: QUELLIN_BENCH_PAIRS, or `fallback`.
[[nodiscard]] inline int pairedRounds(int fallback) {
    const char* given = std::getenv("QUELLIN_BENCH_PAIRS");
    const int rounds = given != nullptr ? std::atoi(given) : 0;
    return rounds > 0 ? rounds : fallback;
}

}  // namespace bench
