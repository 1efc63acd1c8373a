#pragma once
// A virtual X display of the test's own: Xvfb on a free display number (it picks one itself
// and says which), stopped when the value goes away. Tests draw there, never on a real screen.

#include <sys/types.h>

#include <string>

namespace testing_support {

class XvfbDisplay {
public:
    /// Starts Xvfb with one screen of `width` x `height` at 24 bits; `name()` is empty (and
    /// `problem()` says why) when it cannot run.
    XvfbDisplay(int width, int height);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// ":N", for DISPLAY.
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string problem_;
};

}  // namespace testing_support
