#pragma once
// Runs a program as a child process, feeds it standard input and collects its standard output,
// standard error and exit status. End-to-end tests use it to run the real launcher and tool.

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitStatus = -1;  ///< the exit code, or 128 + signal number when a signal ended it
    std::string standardOutput;
    std::string standardError;
};

/// The current environment with `overrides` added (a value replaces an inherited one), as
/// NAME=value texts for a new process.
[[nodiscard]] std::vector<std::string> environmentWith(
    const std::map<std::string, std::string>& overrides);
/// Pointers to the texts followed by a null pointer, as exec and posix_spawn take them; valid
/// while `texts` is unchanged.
[[nodiscard]] std::vector<char*> nullTerminated(std::vector<std::string>& texts);

/// Runs `arguments[0]` with `arguments`, the current environment plus `environment` (a value
/// replaces an inherited one), and `input` on standard input.
[[nodiscard]] ProcessResult runProcess(const std::vector<std::string>& arguments,
                                       const std::map<std::string, std::string>& environment = {},
                                       const std::string& input = {});

}  // namespace testing_support
