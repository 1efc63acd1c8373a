#pragma once
// A Wayland display of the test's own: weston with its headless backend drawing with pixman
// (no GPU, no screen), on a socket in a private runtime folder (0700, as XDG_RUNTIME_DIR must
// be), stopped when the value goes away. The window tests run on it as they do on Xvfb.

#include <map>
#include <memory>
#include <string>

#include "support/BackgroundProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace testing_support {

class HeadlessWeston {
  public:
    /// Starts weston with an output of `width` x `height` at `scale` and waits for its socket;
    /// `problem()` says why it is not up.
    HeadlessWeston(int width, int height, int scale);

    [[nodiscard]] const std::string& problem() const { return problem_; }
    /// The variables that put a GTK program on this display.
    [[nodiscard]] std::map<std::string, std::string> environment() const;

  private:
    TemporaryDirectory runtime_;
    std::string socket_ = "quellin-test-wayland";
    std::unique_ptr<BackgroundProcess> weston_;
    std::string problem_;
};

}  // namespace testing_support
