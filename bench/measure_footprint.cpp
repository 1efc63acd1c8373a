// measure-footprint: runs a command and reports, as one JSON object, how it ended, its wall
// time, its peak RSS and its footprint: private dirty memory plus swap, from
// /proc/<pid>/smaps_rollup, at its peak and at its end. The command runs under ptrace with
// PTRACE_O_TRACEEXIT, so it stops at its exit with all its memory still mapped and the end can
// be read; while it runs, the meter samples it every --interval-ms for the peak.
//
//   measure-footprint [--interval-ms N] [-o FILE] -- COMMAND [ARGUMENT...]
//
// The command keeps the meter's standard streams; the report goes to standard output, or to
// FILE. The meter exits with the command's status (128 + the signal when one ended it), with
// 126 or 127 when the command cannot be run, and 125 when it cannot measure.

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FileDescriptor.hpp"
#include "host/ProcessFootprint.hpp"

namespace {

using foundation::FileDescriptor;

constexpr int kCannotMeasure = 125;

/// A /proc file of the process, whole; nothing when it cannot be read (the process is gone).
std::optional<std::string> procFile(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::ostringstream contents;
    contents << file.rdbuf();
    if (!file || contents.str().empty()) return std::nullopt;
    return contents.str();
}

std::optional<long> kibibytes(std::optional<std::uint64_t> bytes) {
    if (!bytes) return std::nullopt;
    return static_cast<long>(*bytes / 1024);
}

/// The footprint as the live host counts it against its cap: memory that is the process's own
/// and cannot be dropped and read back from a file. Clean pages of libraries and fonts do not
/// count; what was swapped out still does.
std::optional<long> footprintKiB(pid_t pid) {
    const std::optional<std::string> text = procFile(pid, "smaps_rollup");
    return text ? kibibytes(host::footprintFromSmapsRollup(*text)) : std::nullopt;
}

std::optional<long> peakResidentKiB(pid_t pid) {
    const std::optional<std::string> text = procFile(pid, "status");
    return text ? kibibytes(host::procKilobytesField(*text, "VmHWM")) : std::nullopt;
}

struct Measurement {
    bool ran = false;                 ///< false when the command could not be started
    int exitStatus = kCannotMeasure;  ///< as a shell gives it: 128 + the signal when one ended it
    std::optional<int> signal;
    double wallSeconds = 0;
    std::optional<long> peakResidentKiB, peakFootprintKiB, finalFootprintKiB;
    long samples = 0;
};

[[noreturn]] void runTraced(const std::vector<std::string>& command, const sigset_t& originalMask,
                            int errorPipe) {
    sigprocmask(SIG_SETMASK, &originalMask, nullptr);
    // The exec then stops the command with SIGTRAP before its first instruction, so the meter
    // can set its tracing options before anything happens.
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(errorPipe, &error, sizeof error);
    _exit(127);
}

Measurement measure(const std::vector<std::string>& command, std::chrono::milliseconds interval) {
    Measurement result;
    // Every stop and the exit of the command raise SIGCHLD; the meter sleeps in sigtimedwait
    // between samples and so wakes at once when the command stops at its exit.
    sigset_t childSignals, originalMask;
    sigemptyset(&childSignals);
    sigaddset(&childSignals, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignals, &originalMask);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
    FileDescriptor errorReader(pipeEnds[0]);
    FileDescriptor errorWriter(pipeEnds[1]);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::strerror(errno));
    if (pid == 0) runTraced(command, originalMask, errorWriter.get());
    errorWriter.reset();

    int status = 0;
    waitpid(pid, &status, 0);
    if (int error = 0; read(errorReader.get(), &error, sizeof error) == sizeof error) {
        std::cerr << "measure-footprint: cannot run " << command[0] << ": " << std::strerror(error)
                  << '\n';
        result.exitStatus = error == ENOENT ? 127 : 126;
        return result;
    }
    // EXITKILL: should the meter die, the command does not run on untraced and unmeasured.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    result.ran = true;

    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(interval);
    const timespec sampleInterval{seconds.count(),
                                  std::chrono::nanoseconds(interval - seconds).count()};
    for (;;) {
        const pid_t changed = waitpid(pid, &status, WNOHANG);
        if (changed == 0) {
            if (const auto footprint = footprintKiB(pid)) {
                result.peakFootprintKiB = std::max(result.peakFootprintKiB.value_or(0), *footprint);
                ++result.samples;
            }
            sigtimedwait(&childSignals, nullptr, &sampleInterval);
            continue;
        }
        if (changed < 0) throw std::runtime_error(std::strerror(errno));
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;

        int signalToDeliver = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            // Stopped on its way out: its memory is all still there, for the last time.
            result.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            result.finalFootprintKiB = footprintKiB(pid);
            result.peakResidentKiB = peakResidentKiB(pid);
            if (result.finalFootprintKiB) {
                result.peakFootprintKiB =
                    std::max(result.peakFootprintKiB.value_or(0), *result.finalFootprintKiB);
            }
        } else if (status >> 16 == 0) {
            signalToDeliver = WSTOPSIG(status);  // a signal sent to the command: pass it on
        }
        ptrace(PTRACE_CONT, pid, nullptr, signalToDeliver);
    }
    if (result.wallSeconds == 0) {
        result.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        result.exitStatus = 128 + *result.signal;
    } else {
        result.exitStatus = WEXITSTATUS(status);
    }
    return result;
}

nlohmann::json report(const std::vector<std::string>& command, const Measurement& m) {
    const auto orNull = [](const auto& value) {
        return value ? nlohmann::json(*value) : nlohmann::json();
    };
    return {{"command", command},
            {"exitStatus", m.exitStatus},
            {"signal", orNull(m.signal)},
            {"wallSeconds", m.wallSeconds},
            {"peakResidentKiB", orNull(m.peakResidentKiB)},
            {"peakFootprintKiB", orNull(m.peakFootprintKiB)},
            {"finalFootprintKiB", orNull(m.finalFootprintKiB)},
            {"samples", m.samples}};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Runs a command and reports its wall time, peak RSS and footprint as JSON"};
    int intervalMilliseconds = 1;
    std::string output;
    std::vector<std::string> command;
    app.add_option("--interval-ms", intervalMilliseconds, "Time between samples of the footprint")
        ->check(CLI::Range(1, 1000));
    app.add_option("-o,--output", output,
                   "Write the report to this file instead of standard output");
    app.add_option("command", command, "The command and its arguments, after --")->required();
    CLI11_PARSE(app, argc, argv);

    Measurement measurement;
    try {
        measurement = measure(command, std::chrono::milliseconds(intervalMilliseconds));
    } catch (const std::exception& failure) {
        std::cerr << "measure-footprint: " << failure.what() << '\n';
        return kCannotMeasure;
    }
    if (!measurement.ran) return measurement.exitStatus;
    const std::string text = report(command, measurement).dump() + "\n";
    if (output.empty()) {
        std::cout << text;
    } else if (!(std::ofstream(output) << text)) {
        std::cerr << "measure-footprint: cannot write " << output << '\n';
        return kCannotMeasure;
    }
    return measurement.exitStatus;
}
