/*
 * Launches the window host as a child process and gives tests ways to watch and operate it. SetUp
 * checks the desktop and makes the folders, then start builds the command line and environment and
 * creates host, which waitFor, nowOfRequest and frameOf dereference, so start has to come first.
 * Those three read the child's events, while windowId, screenshot and click work on its X window
 * from outside. The id found by windowId is kept for later calls until start clears it.
 */
#include "display/RunningWindow.hpp"

#include <glib.h>

#include <cmath>
#include <thread>

#include "display/VirtualDesktop.hpp"
#include "support/ChildProcess.hpp"
#include "support/RealExtensionLimits.hpp"

namespace window_tests {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string programPath(const char* name) {
    // GLib returns an allocated string or null, so g_free owns it; when nothing is found the bare
    // name is handed on.
    const std::unique_ptr<gchar, decltype(&g_free)> found(g_find_program_in_path(name), g_free);
    return found ? std::string(found.get()) : std::string(name);
}

}  // namespace

std::pair<int, int> ScreenFrame::pixelOf(double px, double py) const {
    // The offset is added in points before scaling, and floor rounds downwards below zero too: x =
    // 2, px = -4.5 at scale 1 gives -3, where a plain cast would give -2.
    return {static_cast<int>(std::floor((x + px) * scale)),
            static_cast<int>(std::floor((y + py) * scale))};
}

bool hasArguments(const json& arguments, const std::vector<std::string>& expected) {
    if (!arguments.is_array() || expected.empty()) return false;
    // Adding on the left avoids unsigned wrap-around when `arguments` is shorter than `expected`;
    // five arguments and a pair to find give starts 0 to 3.
    for (std::size_t i = 0; i + expected.size() <= arguments.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; j < expected.size() && all; ++j)
            all = arguments[i + j] == expected[j];
        if (all) return true;
    }
    return false;
}

void RunningWindow::SetUp() {
    ASSERT_EQ(VirtualDesktop::problem(), "");
    fs::create_directories(dataHome);
    fs::create_directories(configHome);
}

Environment RunningWindow::environment(const Environment& more) const {
    Environment environment{{"XDG_DATA_HOME", dataHome.string()},
                            {"XDG_CONFIG_HOME", configHome.string()}};
    // Assignment lets an entry of `more` replace a folder set above.
    for (const auto& [name, value] : more) environment[name] = value;
    return environment;
}

fs::path RunningWindow::installHandler() const {
    const fs::path opened = scratch.path() / "opened.txt";
    // The script appends one line per URL, so repeated and successive openings stay visible in
    // order.
    const fs::path script = scratch.write(
        "handler.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    scratch.write(
        fs::relative(dataHome / "applications" / kHandlerId, scratch.path()),
        "[Desktop Entry]\nType=Application\nName=Quellin test handler\nExec=" + script.string() +
            " %u\nMimeType=x-scheme-handler/quellin;\nNoDisplay=true\n");
    // The default is looked up by desktop file id, so this value has to equal the file name
    // written under applications.
    scratch.write(
        fs::relative(configHome / "mimeapps.list", scratch.path()),
        std::string("[Default Applications]\nx-scheme-handler/quellin=") + kHandlerId + "\n");
    return opened;
}

void RunningWindow::start(const std::vector<std::string>& extra, const Environment& more) {
    std::vector<std::string> arguments{"window",  "--extension", extension.string(),
                                       "--start", kStart,        "--locale",
                                       kLocale,   "--time-zone", kTimeZone};
    const std::vector<std::string> limits = testing_support::realExtensionLimitArguments();
    arguments.insert(arguments.end(), limits.begin(), limits.end());
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    // A second start must not leave the previous window's id behind, or clicks and screenshots
    // would address it.
    windowId_.clear();
    host = std::make_unique<testing_support::RunningHost>(arguments, environment(more));
}

std::optional<json> RunningWindow::waitFor(const std::string& name, const json& fields,
                                           std::chrono::milliseconds timeout) {
    return host->waitFor(name, fields, timeout);
}

std::string RunningWindow::nowOfRequest(int request) {
    const std::optional<json> sent = waitFor("requestSent", {{"request", request}});
    if (!sent) return "";
    const json& arguments = (*sent)["arguments"];
    // Stopping one short of the end keeps a trailing `--now` without a value from being read past.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--now") return arguments[i + 1].get<std::string>();
    }
    return "";
}

std::optional<ScreenFrame> RunningWindow::frameOf(const std::string& family) const {
    // This does not wait: a caller first waits for an event that implies a layout, and the newest
    // one wins.
    const std::vector<json> layouts = host->eventsNamed("windowLayout");
    if (layouts.empty()) return std::nullopt;
    const json& layout = layouts.back();
    if (!layout["frames"].contains(family)) return std::nullopt;
    const json& frame = layout["frames"][family];
    return ScreenFrame{frame["x"].get<double>(), frame["y"].get<double>(),
                       frame["width"].get<double>(), frame["height"].get<double>(),
                       layout["scale"].get<int>()};
}

const std::string& RunningWindow::windowId() {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (windowId_.empty() && std::chrono::steady_clock::now() < deadline) {
        const testing_support::ProcessResult found = testing_support::runProcess(
            {programPath("xdotool"), "search", "--name", "^Quellin widget$"});
        if (found.exitStatus == 0 && !found.standardOutput.empty()) {
            // Several matches come one per line and the first is taken; without a newline, find
            // gives npos and the whole text is kept.
            windowId_ = found.standardOutput.substr(0, found.standardOutput.find('\n'));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return windowId_;
}

std::optional<testing_support::XwdImage> RunningWindow::screenshot() {
    if (windowId().empty()) return std::nullopt;
    return testing_support::XwdImage::capture(VirtualDesktop::display(), windowId());
}

void RunningWindow::click(int x, int y) {
    const testing_support::ProcessResult clicked =
        testing_support::runProcess({programPath("xdotool"), "mousemove", "--window", windowId(),
                                     std::to_string(x), std::to_string(y), "click", "1"});
    ASSERT_EQ(clicked.exitStatus, 0) << clicked.standardError;
}

std::string RunningWindow::setDesktopPreference(const std::string& value) const {
    const testing_support::ProcessResult set = testing_support::runProcess(
        {programPath("gsettings"), "set", "org.gnome.desktop.interface", "color-scheme", value},
        environment());
    return set.exitStatus == 0 ? "" : "gsettings: " + set.standardError;
}

}  // namespace window_tests
