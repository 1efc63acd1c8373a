#include "display/VirtualDesktop.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>

#include "support/TemporaryDirectory.hpp"
#include "support/XvfbDisplay.hpp"

namespace window_tests {

namespace {

// Large enough for the whole window at scale 2.
constexpr int kScreenWidth = 2048, kScreenHeight = 1536;

struct Desktop {
    testing_support::TemporaryDirectory folder;
    std::unique_ptr<testing_support::XvfbDisplay> xvfb;
    std::string problem;
    std::string display;
    std::filesystem::path dataHome = folder.path() / "data";
    std::filesystem::path configHome = folder.path() / "config";
};

Desktop& desktop() {
    static Desktop instance;
    return instance;
}

class DesktopEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        Desktop& d = desktop();
        d.xvfb = std::make_unique<testing_support::XvfbDisplay>(kScreenWidth, kScreenHeight);
        if (d.xvfb->name().empty()) {
            d.problem = d.xvfb->problem();
            return;
        }
        d.display = d.xvfb->name();
        std::filesystem::create_directories(d.dataHome);
        std::filesystem::create_directories(d.configHome);
        setenv("DISPLAY", d.display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("GDK_BACKEND", "x11", 1);
        setenv("GSK_RENDERER", "cairo", 1);
        // Without a GPU, GDK would still start Mesa's software OpenGL: a second and more per
        // window, for nothing the Cairo renderer uses.
        setenv("GDK_DEBUG", "gl-disable", 1);
        // Neither the developer's session bus nor its portal: the tests set the preference.
        setenv("DBUS_SESSION_BUS_ADDRESS",
               ("unix:path=" + (d.folder.path() / "no-bus").string()).c_str(), 1);
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        setenv("XDG_DATA_HOME", d.dataHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", d.configHome.c_str(), 1);
        if (!gtk_init_check()) d.problem = "GTK cannot open the display " + d.display;
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

}  // namespace

const std::string& VirtualDesktop::problem() {
    return desktop().problem;
}
const std::string& VirtualDesktop::display() {
    return desktop().display;
}
const std::filesystem::path& VirtualDesktop::dataHome() {
    return desktop().dataHome;
}
const std::filesystem::path& VirtualDesktop::configHome() {
    return desktop().configHome;
}

}  // namespace window_tests
