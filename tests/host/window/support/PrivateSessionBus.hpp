#pragma once
// A D-Bus message bus of the test's own: a dbus-daemon with a minimal configuration listening
// in a temporary folder, stopped when the value goes away. Tests connect to its address rather
// than to the desktop's session bus.

#include <sys/types.h>

#include <string>

#include "support/TemporaryDirectory.hpp"

namespace testing_support {

class PrivateSessionBus {
public:
    /// Starts the daemon; `address()` is empty (and `problem()` says why) when it cannot run.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    [[nodiscard]] const std::string& address() const { return address_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

private:
    TemporaryDirectory folder_;
    pid_t pid_ = -1;
    std::string address_;
    std::string problem_;
};

}  // namespace testing_support
