#pragma once
// The real quellin-host program running as a child process, for whole-process tests: its
// events are read line by line from its standard output as they come, and a test waits for
// the event it expects with a deadline. Ended with SIGTERM when the value goes away (SIGKILL
// after ten seconds), as it would be outside a test.

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class RunningHost {
  public:
    using Event = nlohmann::json;
    using Predicate = std::function<bool(const Event&)>;

    /// Starts quellin-host with `arguments` (after the program's path) and `environment` added
    /// to the test's own; without a session bus unless `environment` names one; through the
    /// command `through` when one is given (its program and arguments, which end with
    /// quellin-host's path and arguments), as `unshare` runs one.
    RunningHost(const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment,
                const std::vector<std::string>& through = {});
    ~RunningHost();
    RunningHost(const RunningHost&) = delete;
    RunningHost& operator=(const RunningHost&) = delete;

    /// The first event from the `from`-th on that `matches`, waiting at most `timeout`;
    /// nothing when none came in time or the host ended first.
    [[nodiscard]] std::optional<Event> waitFor(const Predicate& matches,
                                               std::chrono::milliseconds timeout,
                                               std::size_t from = 0);
    /// The first event named `name` (from the `from`-th on) whose fields include `fields`.
    [[nodiscard]] std::optional<Event> waitFor(const std::string& name, const Event& fields,
                                               std::chrono::milliseconds timeout,
                                               std::size_t from = 0);
    /// Reads what the host printed in the next `duration`, whatever it is.
    void readFor(std::chrono::milliseconds duration);
    /// Every event so far, in order.
    [[nodiscard]] const std::vector<Event>& events() const { return events_; }
    [[nodiscard]] std::vector<Event> eventsNamed(const std::string& name) const;
    /// Sends `signal` and waits for the host to end; its exit status (128 + signal when killed).
    int stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Waits for the host to end on its own; its exit status, or nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    [[nodiscard]] int pid() const { return pid_; }
    [[nodiscard]] const std::string& standardError() const { return standardError_; }

  private:
    int pid_ = -1;
    int output_ = -1, error_ = -1;
    std::string partialLine_, standardError_;
    std::vector<Event> events_;
    std::optional<int> exitStatus_;

    /// Reads whatever is ready within `timeout`; false when both pipes are closed.
    bool pump(std::chrono::milliseconds timeout);
};

/// True when `event` has every member of `fields` with the same value.
[[nodiscard]] bool includes(const nlohmann::json& event, const nlohmann::json& fields);

}  // namespace testing_support
