#pragma once
// The desktop the window tests run on, one per test program: a virtual X display (Xvfb), GTK
// drawing with Cairo and no OpenGL, GSettings in a keyfile of the test's own, no session bus (so no
// portal), and data and configuration folders of its own. The process's environment says so before
// GTK starts, so the window in the test and every program the test starts see the same desktop.

#include <filesystem>
#include <string>

namespace window_tests {

class VirtualDesktop {
  public:
    /// Empty when the desktop is up; else why it is not.
    [[nodiscard]] static const std::string& problem();
    /// ":N".
    [[nodiscard]] static const std::string& display();
    /// XDG_DATA_HOME and XDG_CONFIG_HOME of the test program itself.
    [[nodiscard]] static const std::filesystem::path& dataHome();
    [[nodiscard]] static const std::filesystem::path& configHome();
};

}  // namespace window_tests
