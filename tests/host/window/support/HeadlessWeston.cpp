/*
 * Launches weston through BackgroundProcess and polls the runtime folder until its socket and lock
 * file both exist. The same folder and socket name go into environment(), which is how clients
 * find this display. The folder is declared before the process, so weston is stopped before the
 * folder is destroyed.
 */
#include "support/HeadlessWeston.hpp"

#include <chrono>
#include <filesystem>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

HeadlessWeston::HeadlessWeston(int width, int height, int scale) {
    // Set before weston starts, since it uses this folder as its XDG_RUNTIME_DIR.
    fs::permissions(runtime_.path(), fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> arguments{
        "weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket_,
        "--width=" + std::to_string(width), "--height=" + std::to_string(height),
        "--scale=" + std::to_string(scale),
        // No screen lock to hide the window in a long test.
        "--idle-time=0", "--no-config"};
    weston_ = std::make_unique<BackgroundProcess>(
        arguments, "weston",
        std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", runtime_.path().string()}},
        runtime_.path() / "weston.log");
    if (!weston_->problem().empty()) {
        problem_ = weston_->problem();
        return;
    }
    // Weston says nothing when it is ready; its socket's lock file comes once it listens.
    const fs::path lock = runtime_.path() / (socket_ + ".lock");
    const fs::path socket = runtime_.path() / socket_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(fs::exists(socket) && fs::exists(lock))) {
        // Checking running() reports a crash at once, with its log, rather than after the 20
        // seconds.
        if (!weston_->running() || std::chrono::steady_clock::now() > deadline) {
            problem_ = "weston did not start: " + weston_->errors();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// GDK_BACKEND keeps GTK from choosing X11 when the test's own environment also has a DISPLAY.
std::map<std::string, std::string> HeadlessWeston::environment() const {
    return {{"XDG_RUNTIME_DIR", runtime_.path().string()},
            {"WAYLAND_DISPLAY", socket_},
            {"GDK_BACKEND", "wayland"}};
}

}  // namespace testing_support
