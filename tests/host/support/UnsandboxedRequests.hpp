#pragma once
// The arguments that run each request of a quellin-host program without a sandbox, when the
// program has that choice: the rigged extension's own swaps of its pictures and their folder
// need rights a sandbox takes away, and these tests are about what the host does with what
// they leave, whatever the sandbox would have stopped. Empty when the host has no sandbox yet.

#include <string>
#include <vector>

#include "support/ChildProcess.hpp"

namespace testing_support {

[[nodiscard]] inline std::vector<std::string> unsandboxedRequests(const std::string& hostProgram) {
    static const bool hasChoice =
        runProcess({hostProgram, "run", "--help"}).standardOutput.find("--sandbox") !=
        std::string::npos;
    if (!hasChoice) return {};
    return {"--sandbox", "none"};
}

}  // namespace testing_support
