#include "support/AccessibilityBus.hpp"

#include <glib.h>

#include <filesystem>
#include <memory>

#include "support/ChildProcess.hpp"

namespace testing_support {

namespace {

// Where Debian's at-spi2-core puts it; it is not meant to be on the PATH.
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";

}  // namespace

AccessibilityBus::AccessibilityBus() {
    if (session_.address().empty()) {
        problem_ = session_.problem();
        return;
    }
    if (!std::filesystem::exists(kLauncher)) {
        problem_ = std::string(kLauncher) + " is not installed (Debian package at-spi2-core)";
        return;
    }
    launcher_ = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{kLauncher, "--launch-immediately"}, "at-spi2-core", environment(),
        folder_.path() / "launcher.log");
    if (!launcher_->problem().empty()) {
        problem_ = launcher_->problem();
        return;
    }
    // The launcher owns its name once the accessibility bus is up; GTK asks for it at start.
    const std::unique_ptr<gchar, decltype(&g_free)> gdbus(g_find_program_in_path("gdbus"), g_free);
    if (!gdbus) {
        problem_ = "gdbus is not installed (Debian package libglib2.0-bin)";
        return;
    }
    const ProcessResult waited = runProcess(
        {gdbus.get(), "wait", "--session", "--timeout", "20", "org.a11y.Bus"}, environment());
    if (waited.exitStatus != 0) {
        problem_ =
            "the accessibility bus did not come up: " + waited.standardError + launcher_->errors();
    }
}

std::map<std::string, std::string> AccessibilityBus::environment() const {
    return {{"DBUS_SESSION_BUS_ADDRESS", session_.address()}, {"GTK_A11Y", "atspi"}};
}

}  // namespace testing_support
