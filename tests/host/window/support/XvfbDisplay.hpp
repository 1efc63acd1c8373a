#pragma once
// A virtual X display of the test's own: Xvfb on a free display number (it picks one itself
// and says which), stopped when the value goes away. Tests draw there, never on a real screen.

#include <string>

#include "support/AnnouncingDaemon.hpp"

namespace testing_support {

class XvfbDisplay {
  public:
    /// Starts Xvfb with one screen of `width` x `height` at 24 bits; `name()` is empty (and
    /// `problem()` says why) when it cannot run.
    XvfbDisplay(int width, int height);

    /// ":N", for DISPLAY.
    [[nodiscard]] std::string name() const {
        return xvfb_.announcement().empty() ? "" : ":" + xvfb_.announcement();
    }
    [[nodiscard]] const std::string& problem() const { return xvfb_.problem(); }

  private:
    AnnouncingDaemon xvfb_;
};

}  // namespace testing_support
