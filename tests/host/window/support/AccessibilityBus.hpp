#pragma once
// The accessibility bus of a test's own, as a desktop session has it: a private session bus
// (no services of the desktop answer on it) and at-spi2-core's bus launcher on it, which starts
// the accessibility bus and its registry. Programs given `environment()` publish their widgets
// there, and screen-reader tools read them there. Stopped when the value goes away.

#include <map>
#include <memory>
#include <string>

#include "support/BackgroundProcess.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/TemporaryDirectory.hpp"

namespace testing_support {

class AccessibilityBus {
  public:
    /// Starts both and waits until the launcher answers; `problem()` says why not.
    AccessibilityBus();

    [[nodiscard]] const std::string& problem() const { return problem_; }
    /// The variables that put a program on this session and its accessibility bus.
    [[nodiscard]] std::map<std::string, std::string> environment() const;

  private:
    TemporaryDirectory folder_;
    PrivateSessionBus session_;
    std::unique_ptr<BackgroundProcess> launcher_;
    std::string problem_;
};

}  // namespace testing_support
