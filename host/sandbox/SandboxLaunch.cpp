/*
 * Prepares all that one request's child is started with, and afterwards reads what was said
 * through the pipes made for it. prepare keeps the reading ends in the launch and puts the ends
 * meant for the child in inherited_, each with the descriptor number it must have there.
 * problemAfterRun then judges the run from those pipes and from bwrap's standard error, so it
 * belongs after the child has ended.
 */
#include "host/sandbox/SandboxLaunch.hpp"

#include <fcntl.h>

#include <csignal>

#include "foundation/LastLine.hpp"
#include "host/sandbox/BubblewrapArguments.hpp"
#include "host/sandbox/Pipe.hpp"
#include "host/sandbox/PolicyHandOver.hpp"

namespace host::sandbox {

namespace {

using foundation::FileDescriptor;

/// bwrap's own descriptors in the child: after the launcher's two.
constexpr int kSeccompDescriptor = 5;
constexpr int kBubblewrapStatusDescriptor = 6;

}  // namespace

std::optional<SandboxLaunch> SandboxLaunch::prepare(SandboxKind kind,
                                                    const std::filesystem::path& executable,
                                                    const std::vector<std::string>& arguments,
                                                    const SandboxPolicy& policy,
                                                    const std::filesystem::path& bubblewrap,
                                                    const std::string& seccompProgram,
                                                    std::string& problem) {
    SandboxLaunch launch;
    launch.kind_ = kind;
    // No pipes are made, and environment_ stays unset, which stands for the host's own
    // environment.
    if (kind == SandboxKind::none) {
        launch.commandLine_.push_back(executable.string());
        launch.commandLine_.insert(launch.commandLine_.end(), arguments.begin(), arguments.end());
        return launch;
    }

    std::optional<FileDescriptor> handedPolicy =
        pipeHolding(encodeHandOver(handOverOf(kind, policy)), problem);
    std::optional<Pipe> word = Pipe::make(O_NONBLOCK, problem);
    if (!handedPolicy || !word) return std::nullopt;
    launch.inherited_.push_back({std::move(*handedPolicy), kPolicyDescriptor});
    launch.inherited_.push_back({std::move(word->writing), kStatusDescriptor});
    launch.launcherWord_ = std::move(word->reading);

    EnvironmentVariables environment = policy.environment;
    // Tells the launcher where to read, as the variable's value "3". It goes into a copy, since
    // the caller's policy is const.
    environment.emplace_back(kPolicyDescriptorVariable, std::to_string(kPolicyDescriptor));
    // Landlock needs no wrapper: the launcher is the program started, so it gets the variables
    // directly as "NAME=value".
    if (kind == SandboxKind::landlock) {
        launch.commandLine_.push_back(executable.string());
        std::vector<std::string> variables;
        for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
        launch.environment_ = std::move(variables);
    } else {
        std::optional<FileDescriptor> filter = pipeHolding(seccompProgram, problem);
        std::optional<Pipe> status = Pipe::make(O_NONBLOCK, problem);
        if (!filter || !status) return std::nullopt;
        launch.inherited_.push_back({std::move(*filter), kSeccompDescriptor});
        launch.inherited_.push_back({std::move(status->writing), kBubblewrapStatusDescriptor});
        launch.bubblewrapStatus_ = std::move(status->reading);
        // bubblewrapArguments takes the variables from the policy it is given, so the one naming
        // the descriptor has to be in that policy.
        SandboxPolicy withHandOver = policy;
        withHandOver.environment = std::move(environment);
        launch.commandLine_.push_back(bubblewrap.string());
        const std::vector<std::string> sandbox =
            bubblewrapArguments(withHandOver, kSeccompDescriptor, kBubblewrapStatusDescriptor);
        launch.commandLine_.insert(launch.commandLine_.end(), sandbox.begin(), sandbox.end());
        launch.commandLine_.push_back(executable.string());
        // bwrap itself reads nothing from its environment; the extension's is in its arguments.
        launch.environment_ = std::vector<std::string>{};
    }
    // Both kinds end alike: "launcher arguments" under Landlock, "bwrap options launcher
    // arguments" under bubblewrap.
    launch.commandLine_.insert(launch.commandLine_.end(), arguments.begin(), arguments.end());
    return launch;
}

std::vector<std::string> SandboxLaunch::scratchFolders() const {
    if (kind_ != SandboxKind::bubblewrap) return {};
    return {kScratchFolders.begin(), kScratchFolders.end()};
}

// The checks go from the most telling to the least: the launcher's own refusal, then bwrap's
// failure, then a missing confirmation. Draining takes the bytes out of the pipes, so a second
// call would no longer find them and could report a problem that never was.
std::optional<std::string> SandboxLaunch::problemAfterRun(const std::string& standardError) {
    if (kind_ == SandboxKind::none) return std::nullopt;
    const std::string word = foundation::lastLineOf(drain(launcherWord_));
    // "refused: no rights" is returned as "no rights".
    if (word.starts_with(kRefusedWord)) return word.substr(kRefusedWord.size());
    if (kind_ == SandboxKind::bubblewrap) {
        const std::string said = foundation::lastLineOf(standardError);
        // bwrap reports the child's process id on its status descriptor once it has made the
        // child; without that report no sandbox came to be, and its last line of standard error is
        // the best reason at hand.
        if (drain(bubblewrapStatus_).find("\"child-pid\"") == std::string::npos)
            return "bubblewrap could not set up the sandbox" + (said.empty() ? "" : ": " + said);
        // The sandbox was made but the launcher never ran: bwrap could not start it.
        if (word.empty() && said.starts_with("bwrap: ")) return said;
    }
    // Silence counts as failure under Landlock, where the launcher alone does the confining. Under
    // bubblewrap the view is already in place from outside.
    if (kind_ == SandboxKind::landlock && !word.starts_with(kAppliedWord)) {
        return "the launcher did not confirm that it applied the Landlock sandbox (is it the "
               "platform's launcher?)";
    }
    return std::nullopt;
}

std::optional<int> SandboxLaunch::signalOfExitStatus(int exitStatus) const {
    // 137 gives 9, SIGKILL. 128 itself names no signal, and anything above 128 + SIGRTMAX is past
    // the last one.
    if (kind_ != SandboxKind::bubblewrap || exitStatus <= 128 || exitStatus > 128 + SIGRTMAX)
        return std::nullopt;
    return exitStatus - 128;
}

}  // namespace host::sandbox
