#pragma once
// A program the tests run beside the window for as long as they need it (a compositor, the
// accessibility bus's launcher): started from the PATH or a fixed path with the test's own
// environment plus some variables, its standard error kept in a file for the test's messages,
// and stopped (SIGTERM, then waited for) when the value goes away.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class BackgroundProcess {
  public:
    /// Runs `arguments[0]` (a path, or a name looked up on the PATH; `package` names the Debian
    /// package that has it) with `arguments` and `environment` added to the test's own;
    /// `running()` is false (and `problem()` says why) when it cannot start.
    BackgroundProcess(std::vector<std::string> arguments, const std::string& package,
                      const std::map<std::string, std::string>& environment,
                      const std::filesystem::path& errorLog);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    /// True while it has not ended.
    [[nodiscard]] bool running();
    [[nodiscard]] const std::string& problem() const { return problem_; }
    /// What it wrote on standard error so far.
    [[nodiscard]] std::string errors() const;

  private:
    pid_t pid_ = -1;
    std::filesystem::path errorLog_;
    std::string problem_;
};

}  // namespace testing_support
