#pragma once
// The fixture of the whole-process window tests: `quellin-host window` running on the virtual
// desktop with the real extension, in data and configuration folders of the test's own, read
// through its events; and what a user does to it: look (a screenshot of its X window), click
// (xdotool) and install a handler for quellin: links.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "display/RealExtension.hpp"
#include "support/RunningHost.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/XwdImage.hpp"

namespace window_tests {

/// Where the window says a widget is: in points from its X window's top-leading corner.
struct ScreenFrame {
    double x = 0, y = 0, width = 0, height = 0;
    /// Pixels per point on the screen.
    int scale = 1;

    /// The window pixel under the point (`px`, `py`) of the widget.
    [[nodiscard]] std::pair<int, int> pixelOf(double px, double py) const;
};

class RunningWindow : public ::testing::Test {
  protected:
    static constexpr auto kWait = std::chrono::seconds(30);
    static constexpr const char* kHandlerId = "quellin-test-handler.desktop";

    testing_support::TemporaryDirectory scratch;
    std::filesystem::path dataHome = scratch.path() / "data";
    std::filesystem::path configHome = scratch.path() / "config";
    std::unique_ptr<testing_support::RunningHost> host;
    /// The launcher or bundle the window runs: the real extension unless a test rigs one.
    std::filesystem::path extension = kAppex;

    void SetUp() override;

    /// The folders of this test, for the window and every program the test runs beside it.
    [[nodiscard]] Environment environment(const Environment& more = {}) const;
    /// Makes a handler of quellin: links the desktop's default; the file it writes each URL to.
    std::filesystem::path installHandler() const;
    /// Starts the window on the real extension at the clock's start, with `extra` arguments.
    void start(const std::vector<std::string>& extra = {}, const Environment& more = {});

    [[nodiscard]] std::optional<nlohmann::json> waitFor(const std::string& name,
                                                        const nlohmann::json& fields,
                                                        std::chrono::milliseconds timeout = kWait);
    /// The `--now` the request `request` passed to the extension.
    [[nodiscard]] std::string nowOfRequest(int request);
    /// Where the window last said `family` is.
    [[nodiscard]] std::optional<ScreenFrame> frameOf(const std::string& family) const;
    /// The window's X id, once it is on the display; empty when it never came.
    [[nodiscard]] const std::string& windowId();
    [[nodiscard]] std::optional<testing_support::XwdImage> screenshot();
    /// Clicks the first button at the window pixel (`x`, `y`).
    void click(int x, int y);
    /// Sets GNOME's color-scheme as the desktop's settings do; gsettings' complaint, or empty.
    [[nodiscard]] std::string setDesktopPreference(const std::string& value) const;

  private:
    std::string windowId_;
};

/// True when every argument of `expected` appears in `arguments` in that order, side by side.
[[nodiscard]] bool hasArguments(const nlohmann::json& arguments,
                                const std::vector<std::string>& expected);

}  // namespace window_tests
