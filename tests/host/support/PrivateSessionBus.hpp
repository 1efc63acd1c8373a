#pragma once
// A D-Bus message bus of the test's own: a dbus-daemon with a minimal configuration listening
// in a temporary folder, stopped when the value goes away. Tests connect to its address rather
// than to the desktop's session bus.

#include <memory>
#include <string>

#include "support/AnnouncingDaemon.hpp"
#include "support/TemporaryDirectory.hpp"

namespace testing_support {

class PrivateSessionBus {
  public:
    /// Starts the daemon; `address()` is empty (and `problem()` says why) when it cannot run.
    PrivateSessionBus();

    [[nodiscard]] const std::string& address() const { return daemon_->announcement(); }
    [[nodiscard]] const std::string& problem() const { return daemon_->problem(); }

  private:
    TemporaryDirectory folder_;
    std::unique_ptr<AnnouncingDaemon> daemon_;
};

}  // namespace testing_support
