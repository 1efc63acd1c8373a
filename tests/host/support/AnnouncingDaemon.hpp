#pragma once
// A background program that says on a file descriptor when it is ready, as Xvfb (-displayfd)
// and dbus-daemon (--print-address) do: started with that descriptor, waited for until it has
// written its first line, and stopped (SIGTERM) when the value goes away.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class AnnouncingDaemon {
  public:
    /// Runs `program` (looked up on the PATH; `package` names the Debian package that has it)
    /// with `arguments`, in which "{fd}" stands for the descriptor it announces on.
    AnnouncingDaemon(const std::string& program, const std::string& package,
                     std::vector<std::string> arguments, std::chrono::milliseconds timeout);
    ~AnnouncingDaemon();
    AnnouncingDaemon(const AnnouncingDaemon&) = delete;
    AnnouncingDaemon& operator=(const AnnouncingDaemon&) = delete;

    /// The first line it wrote, without the newline; empty when it did not start.
    [[nodiscard]] const std::string& announcement() const { return announcement_; }
    /// Why it did not start.
    [[nodiscard]] const std::string& problem() const { return problem_; }

  private:
    pid_t pid_ = -1;
    std::string announcement_;
    std::string problem_;
};

}  // namespace testing_support
