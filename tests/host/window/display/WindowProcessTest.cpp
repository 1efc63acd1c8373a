// The real `quellin-host window` on a virtual X display with the real extension: what it draws
// where it says the widgets are (at the monitor's scale), the widget changing over time and
// after the app writes, clicks that open links through the desktop's handler, and the scheme
// following the desktop's preference.

#include <csignal>
#include <thread>

#include "display/RunningWindow.hpp"
#include "display/VirtualDesktop.hpp"
#include "support/ChildProcess.hpp"

namespace window_tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::opaque;
using testing_support::Rgba;
using testing_support::XwdImage;
using namespace std::chrono_literals;

// The home gradient's first and last stops, light and dark.
const Rgba kLightFirst = opaque(1.0, 0.99, 0.96), kLightLast = opaque(0.78, 1.0, 0.90);
const Rgba kDarkFirst = opaque(0.23, 0.17, 0.28), kDarkLast = opaque(0.14, 0.35, 0.30);
// Ten points in from a corner the gradient has moved a few percent from its stop.
constexpr int kNearStop = 8;

/// The pixel of the screenshot under the point (`px`, `py`) of the widget at `frame`.
Rgba pixelAt(const XwdImage& image, const ScreenFrame& frame, double px, double py) {
    // Points of the widget go in and pixels of the screenshot come out, so callers give the same
    // numbers at each monitor scale.
    const auto [x, y] = frame.pixelOf(px, py);
    // A point off the screenshot reads no pixel: it yields -1 in each channel, which is far from
    // the gradient stops, so a probe for a stop fails there with a readable colour.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {-1, -1, -1, -1};
    return image.pixel(x, y);
}

/// The top-leading and bottom-trailing probes of a home widget: ten points in from each corner.
std::pair<Rgba, Rgba> cornerProbes(const XwdImage& image, const ScreenFrame& frame) {
    // For the medium widget, 338 by 158 points, the probes lie at (10, 10) and (328, 148).
    return {pixelAt(image, frame, 10, 10),
            pixelAt(image, frame, frame.width - 10, frame.height - 10)};
}

/// The opaque pixels of `reference` that the screenshot shows otherwise at the widget's place.
struct Comparison {
    // Counted in pixels of the reference, so the same widget has about four times as many at scale
    // 2 as at scale 1.
    int opaquePixels = 0;
    // A subset of the opaque pixels, so it is also 0 when nothing was compared; a caller has to
    // look at both counts.
    int differing = 0;
};
// Pixels are matched one to one without resizing, so the reference must have been drawn at the
// scale the window is shown at.
Comparison compare(const XwdImage& image, const ScreenFrame& frame,
                   const testing_support::PngImage& reference) {
    Comparison result;
    // Only the widget's corner is converted from points; from there the loops step in whole pixels
    // on both pictures.
    const auto [left, top] = frame.pixelOf(0, 0);
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const Rgba& drawn = reference.pixel(x, y);
            // A pixel that is not fully opaque is blended with the page behind it on the screen,
            // so its colour in the reference is not what a screenshot can show.
            if (drawn.alpha != 255) continue;
            ++result.opaquePixels;
            const int sx = left + x, sy = top + y;
            // A pixel past the right or bottom edge counts as differing, so a widget cut off there
            // does not match. The bounds come first because pixel() must not be asked for a place
            // outside the image.
            if (sx >= image.width() || sy >= image.height() || !image.pixel(sx, sy).near(drawn, 3))
                ++result.differing;
        }
    }
    return result;
}

// The tests below share this fixture. A report from the host can come before the screen shows its
// effect, so they wait for the report first and then poll the screen with screenshotUntil.
class WindowProcess : public RunningWindow {
  protected:
    /// Screenshots until `holds` or the deadline; the last one taken.
    std::optional<XwdImage> screenshotUntil(const std::function<bool(const XwdImage&)>& holds) {
        // Declared outside the loop so that the last picture survives it. A failed screenshot
        // replaces an earlier good one, and the result is then empty.
        std::optional<XwdImage> shot;
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        // The condition is tested at the end, so at least one screenshot is taken however late it
        // is.
        do {
            shot = screenshot();
            if (shot && holds(*shot)) break;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        // Running out of time also ends here, so a returned picture need not satisfy the predicate
        // and callers check again. Values the predicate stored belong to this picture, since it
        // ran on it last.
        return shot;
    }
};

// The reference picture comes from the extension directly, drawn for the same family, scheme,
// scale and time as the window's first request. Any difference then lies in how the window places
// or scales the picture.
TEST_F(WindowProcess, AScreenshotShowsTheWidgetWhereTheWindowSaysItIsAtTheMonitorsScale) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("monitor scale " + std::to_string(scale));
        ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
        // GDK_SCALE makes GTK treat the monitor as having this scale; the test then expects the
        // host to pass the same number on to the extension.
        start({"--family", "systemSmall,systemMedium,accessoryCircular"},
              {{"GDK_SCALE", std::to_string(scale)}});
        const std::optional<json> sent = waitFor("requestSent", {{"request", 1}});
        ASSERT_TRUE(sent) << host->standardError();
        EXPECT_TRUE(hasArguments((*sent)["arguments"], {"--scale", std::to_string(scale)}))
            << (*sent)["arguments"];
        ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}, {"scheme", "light"}}))
            << host->standardError();
        const std::optional<ScreenFrame> medium = frameOf("systemMedium");
        ASSERT_TRUE(medium);
        EXPECT_EQ(medium->scale, scale);
        // The frame is in points, so these sizes hold at both scales; only the pixel counts below
        // are multiplied.
        EXPECT_EQ(medium->width, 338) << "its size in points";
        EXPECT_EQ(medium->height, 158);

        // The picture depends on the time it is drawn for, so the reference takes the time of
        // request 1 and not the present one.
        const std::optional<testing_support::PngImage> reference = referencePicture(
            "systemMedium", "light", scale, nowOfRequest(1), scratch.path(), environment());
        ASSERT_TRUE(reference);
        // 338 pixels at scale 1 and 676 at scale 2. Without this check, a reference at the wrong
        // scale would surface only as a mass of differing pixels.
        ASSERT_EQ(reference->width(), 338 * scale);
        Comparison comparison;
        const std::optional<XwdImage> shot = screenshotUntil([&](const XwdImage& image) {
            // Each try overwrites the counts, so after the loop they describe the picture that was
            // returned.
            comparison = compare(image, *medium, *reference);
            return comparison.differing == 0;
        });
        ASSERT_TRUE(shot);
        // At least nine tenths of the widget must have been compared: more than 48063 of 53404
        // pixels at scale 1. Otherwise a nearly transparent reference would pass with no
        // differences at all.
        EXPECT_GT(comparison.opaquePixels, 338 * 158 * scale * scale * 9 / 10);
        EXPECT_EQ(comparison.differing, 0)
            << "pixels the screen shows otherwise than the extension drew, of "
            << comparison.opaquePixels;
        // The match with the reference shows only that both pictures agree; the corners tie them
        // to the gradient's known colours.
        const auto [topLeading, bottomTrailing] = cornerProbes(*shot, *medium);
        EXPECT_TRUE(topLeading.near(kLightFirst, kNearStop)) << topLeading.describe();
        EXPECT_TRUE(bottomTrailing.near(kLightLast, kNearStop)) << bottomTrailing.describe();
        // Beside the widget lies the page, not more of the widget.
        const Rgba beside = pixelAt(*shot, *medium, -4, medium->height / 2);
        EXPECT_FALSE(beside.near(topLeading, 8)) << beside.describe();
        EXPECT_EQ(host->stop(SIGTERM), 0) << host->standardError();
        EXPECT_TRUE(host->waitFor("stop", {{"reason", "SIGTERM"}}, 0ms));
        host.reset();
    }
}

// One window goes through three pictures: the first entry, the second entry of the same request at
// its date, and the answer to a second request after the file changed.
TEST_F(WindowProcess, TheWidgetChangesOverTimeAndAfterTheAppWrites) {
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    // The second entry is dated two clock minutes after the report, two real seconds at a
    // minute a second. The first entry can only be seen if the first answer (and the
    // screenshot of it) comes before that: on a machine too busy for it the window starts
    // again on a slower clock, which leaves the first entry on show longer.
    std::optional<ScreenFrame> medium;
    std::optional<XwdImage> fresh;
    // The 120 clock seconds to the second entry last 2 real seconds at speed 60, 8 at speed 15 and
    // 30 at speed 4.
    for (const char* speed : {"60", "15", "4"}) {
        SCOPED_TRACE(std::string("clock speed ") + speed);
        start({"--speed", speed, "--family", "systemMedium"});
        const std::optional<json> drawn = waitFor("windowDrawn", {{"request", 1}});
        ASSERT_TRUE(drawn) << host->standardError();
        // If the first report already names another entry, this start was too slow to see entry 0,
        // and the next, slower clock is tried.
        if ((*drawn)["entry"] == 0) {
            medium = frameOf("systemMedium");
            ASSERT_TRUE(medium);
            fresh = screenshot();
            ASSERT_TRUE(fresh);
            // Whatever the host told before the screenshot ended has reached its pipe.
            host->readFor(100ms);
            // Only what has been reported by now counts. If entry 1 is not among it, the
            // screenshot shows entry 0 alone, and the loop ends with this host still running for
            // the rest of the test.
            if (!waitFor("windowDrawn", {{"request", 1}, {"entry", 1}}, 0ms)) break;
        }
        // The screenshot may show the second entry, so it is dropped; whether one is left after
        // the loop tells if any speed worked.
        fresh.reset();
        EXPECT_EQ(host->stop(SIGTERM), 0) << host->standardError();
        host.reset();
    }
    ASSERT_TRUE(fresh) << "the first entry was never on show alone, even at 4 clock seconds a "
                          "second (30 real seconds before the second entry)";

    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}, {"entry", 1}}))
        << "the second entry at its date";
    int changed = 0;
    screenshotUntil([&](const XwdImage& image) {
        // Started afresh for each screenshot, or small differences would add up over the tries and
        // pass the threshold.
        changed = 0;
        for (int y = 0; y < 158 * medium->scale; ++y) {
            for (int x = 0; x < 338 * medium->scale; ++x) {
                const auto [sx, sy] = medium->pixelOf(0, 0);
                // Both screenshots are read at the same place, which holds because they come from
                // the same window with the widget at the same frame.
                if (!image.pixel(sx + x, sy + y).near(fresh->pixel(sx + x, sy + y), 3)) ++changed;
            }
        }
        return changed > 100;
    });
    // Checked again because the polling also ends at the deadline, when the count may still be too
    // low.
    EXPECT_GT(changed, 100) << "the stale entry looks otherwise";

    // The desktop's preference is left alone here: the dark colours have to come from the snapshot
    // that was written.
    ASSERT_EQ(writeSnapshot(runningRoute("dark"), environment()), std::nullopt);
    ASSERT_TRUE(waitFor("requestSent", {{"request", 2}, {"reason", "fileChange"}}));
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 2}}));
    // Waiting for one corner is enough to know the new picture has arrived; both corners are then
    // checked on that same screenshot.
    const std::optional<XwdImage> dark = screenshotUntil([&](const XwdImage& image) {
        return cornerProbes(image, *medium).first.near(kDarkFirst, kNearStop);
    });
    ASSERT_TRUE(dark);
    const auto [topLeading, bottomTrailing] = cornerProbes(*dark, *medium);
    EXPECT_TRUE(topLeading.near(kDarkFirst, kNearStop)) << topLeading.describe();
    EXPECT_TRUE(bottomTrailing.near(kDarkLast, kNearStop)) << bottomTrailing.describe();
}

// The click position comes from the layout of the link in points, is turned into a screen pixel,
// and must come back in the host's tap report as the same point with the link's URL.
TEST_F(WindowProcess, AClickOpensTheLinkUnderItThroughTheDesktopsHandler) {
    for (const bool withHandler : {true, false}) {
        SCOPED_TRACE(withHandler ? "with a handler" : "without a handler");
        const fs::path opened =
            withHandler ? installHandler() : scratch.path() / "never-written.txt";
        // The first pass has registered a handler in these folders, and the desktop would still
        // find it in the second pass.
        if (!withHandler) {
            fs::remove_all(dataHome / "applications");
            fs::remove(configHome / "mimeapps.list");
        }
        ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
        start({"--family", "systemSmall,systemMedium"});
        ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
        const std::optional<ScreenFrame> medium = frameOf("systemMedium");
        ASSERT_TRUE(medium);
        // Laid out for the time of request 1, so the link's frame belongs to the picture that is
        // on show.
        const std::optional<drawing_tests::Frame> map =
            linkFrame("systemMedium", "quellin://map", nowOfRequest(1), environment());
        ASSERT_TRUE(map);

        struct Click {
            const char* where;
            double x, y;
            const char* url;
        };
        const Click clicks[] = {{"on Map", map->midX(), map->midY(), "quellin://map"},
                                {"on the header", 40, 26, "quellin://routes"}};
        // Grows with each click, since the handler's file keeps earlier lines: after the second
        // click both URLs are expected, in the order of the clicks.
        std::string urls;
        for (const Click& c : clicks) {
            const auto [x, y] = medium->pixelOf(c.x, c.y);
            click(x, y);
            const std::optional<json> tap = waitFor("tap", {{"url", c.url}});
            ASSERT_TRUE(tap) << c.where;
            // A click lands on a whole pixel, so the reported point may be off by up to one pixel,
            // which is 1 point at scale 1 and half a point at scale 2.
            EXPECT_NEAR((*tap)["at"][0].get<double>(), c.x, 1.0 / medium->scale) << c.where;
            EXPECT_NEAR((*tap)["at"][1].get<double>(), c.y, 1.0 / medium->scale) << c.where;
            const std::optional<json> link = waitFor("linkOpened", {{"url", c.url}});
            ASSERT_TRUE(link) << c.where;
            if (withHandler) {
                EXPECT_EQ((*link)["outcome"], "opened") << c.where;
                EXPECT_EQ((*link)["handler"], kHandlerId) << c.where;
                urls += std::string(c.url) + "\n";
                // The handler is a process of its own, so its file can lag behind the host's
                // report and is polled until it has the expected text.
                const auto deadline = std::chrono::steady_clock::now() + kWait;
                while (testing_support::readFile(opened) != urls &&
                       std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::sleep_for(20ms);
                }
                EXPECT_EQ(testing_support::readFile(opened), urls)
                    << c.where << ": what the handler was given";
            } else {
                // The tap is still reported with its URL when no application takes the link; only
                // the outcome differs.
                EXPECT_EQ((*link)["outcome"], "noHandler") << c.where;
                EXPECT_TRUE((*link)["handler"].is_null()) << c.where;
            }
        }
        EXPECT_FALSE(!withHandler && fs::exists(opened));
        host.reset();
    }
}

// The file and the picture are made to disagree before the click, so the URL shows which of the
// two the host goes by.
TEST_F(WindowProcess, AClickAfterTheFileChangedOpensTheLinkOfThePictureOnShow) {
    installHandler();
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    // Request 1 uses up the budget of one, which is what keeps the later change of the file from
    // being drawn.
    start({"--family", "systemMedium", "--budget", "1"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    const std::optional<ScreenFrame> medium = frameOf("systemMedium");
    ASSERT_TRUE(medium);
    const std::optional<drawing_tests::Frame> map =
        linkFrame("systemMedium", "quellin://map", nowOfRequest(1), environment());
    ASSERT_TRUE(map);

    // Without a route the widget has no map link; the budget holds that snapshot back, so the
    // picture with the link stays on show.
    json noRoute = runningRoute();
    noRoute["hasRoute"] = false;
    ASSERT_EQ(writeSnapshot(noRoute, environment()), std::nullopt);
    // The click has to come after the host noticed the new file; clicking earlier would prove
    // nothing about the change.
    ASSERT_TRUE(waitFor("reloadDeferred", json::object())) << host->standardError();

    const auto [x, y] = medium->pixelOf(map->midX(), map->midY());
    click(x, y);
    // Any tap is accepted here, so a wrong link fails below with the whole report in the message
    // instead of as a timeout.
    const std::optional<json> tap = waitFor("tap", json::object());
    ASSERT_TRUE(tap) << host->standardError();
    EXPECT_EQ((*tap)["url"], "quellin://map") << tap->dump();
    EXPECT_EQ((*tap)["entry"], 0);
    EXPECT_TRUE(waitFor("linkOpened", {{"url", "quellin://map"}}));
}

// Each change of preference is followed along its whole way: the host's report of it, a new
// request with the new scheme, the drawn report and finally the colours on screen.
TEST_F(WindowProcess, TheSchemeFollowsTheDesktopsPreference) {
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    start({"--family", "systemMedium"});
    const std::optional<json> started = waitFor("start", json::object());
    ASSERT_TRUE(started) << host->standardError();
    EXPECT_EQ((*started)["colorScheme"]["source"], "gsettings");
    EXPECT_EQ((*started)["colorScheme"]["scheme"], "light");
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}, {"scheme", "light"}}))
        << host->standardError();
    const std::optional<ScreenFrame> medium = frameOf("systemMedium");
    ASSERT_TRUE(medium);

    // The window starts in light, so dark comes first and the default second; in this order each
    // step is a real change and must cause a request.
    const struct {
        const char* preference;
        const char* scheme;
        Rgba firstStop;
    } steps[] = {{"prefer-dark", "dark", kDarkFirst}, {"default", "light", kLightFirst}};
    int request = 1;
    for (const auto& step : steps) {
        ASSERT_EQ(setDesktopPreference(step.preference), "");
        const std::optional<json> told = waitFor("colorScheme", {{"preference", step.preference}});
        ASSERT_TRUE(told) << step.preference;
        EXPECT_EQ((*told)["scheme"], step.scheme) << step.preference;
        // Numbers go on from the first request: 2 for the dark step and 3 for the return to light.
        const std::optional<json> sent = waitFor("requestSent", {{"request", ++request}});
        ASSERT_TRUE(sent) << step.preference;
        EXPECT_EQ((*sent)["reason"], "settings") << step.preference;
        EXPECT_TRUE(hasArguments((*sent)["arguments"], {"--scheme", step.scheme}))
            << (*sent)["arguments"];
        ASSERT_TRUE(waitFor("windowDrawn", {{"request", request}, {"scheme", step.scheme}}))
            << step.preference;
        const std::optional<XwdImage> shot = screenshotUntil([&](const XwdImage& image) {
            return cornerProbes(image, *medium).first.near(step.firstStop, kNearStop);
        });
        ASSERT_TRUE(shot);
        EXPECT_TRUE(cornerProbes(*shot, *medium).first.near(step.firstStop, kNearStop))
            << step.preference << ": " << cornerProbes(*shot, *medium).first.describe();
    }
}

// The desktop is set to the opposite of the chosen scheme, so following it by mistake would show.
TEST_F(WindowProcess, AChosenSchemeStaysWhateverTheDesktopPrefers) {
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    start({"--family", "systemMedium", "--scheme", "dark"});
    const std::optional<json> sent = waitFor("requestSent", {{"request", 1}});
    ASSERT_TRUE(sent) << host->standardError();
    EXPECT_TRUE(hasArguments((*sent)["arguments"], {"--scheme", "dark"}));
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}, {"scheme", "dark"}}));
    ASSERT_EQ(setDesktopPreference("prefer-light"), "");
    const std::optional<json> told = waitFor("colorScheme", {{"preference", "prefer-light"}});
    ASSERT_TRUE(told);
    // The host reports both values: what the desktop now prefers and the scheme it stays with.
    EXPECT_EQ((*told)["desktopScheme"], "light");
    EXPECT_EQ((*told)["scheme"], "dark") << "the user's choice stands";
    // Absence can only be shown by waiting, so this takes the full half second when the test
    // passes. It starts after the host has reported the new preference, when a request caused by
    // it would be due.
    EXPECT_FALSE(waitFor("requestSent", {{"request", 2}}, 500ms)) << "nothing new to ask for";
}

TEST_F(WindowProcess, TheStripTakesTheSchemeOnShowWhateverTheDesktopsTheme) {
    // The desktop's theme is the other one each time: the strip follows the widget's scheme.
    const struct {
        const char* scheme;
        const char* desktop;
        // Channels run from 0 to 1, so the dark strip is a grey of about 36 of 255 and the light
        // one of about 250.
        Rgba background;
    } cases[] = {{"dark", "prefer-light", opaque(0.14, 0.14, 0.14)},
                 {"light", "prefer-dark", opaque(0.98, 0.98, 0.98)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        // Set before the window starts, so the strip has the contrary theme to resist from its
        // first drawing.
        ASSERT_EQ(setDesktopPreference(c.desktop), "");
        ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
        start({"--family", "systemSmall", "--scheme", c.scheme});
        ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}, {"scheme", c.scheme}}))
            << host->standardError();
        // The strip is the window's last row; its padding, a few pixels in from the bottom
        // corner, shows its background.
        Rgba corner;
        const std::optional<XwdImage> shot = screenshotUntil([&](const XwdImage& image) {
            corner = image.pixel(8, image.height() - 8);
            return corner.near(c.background, 3);
        });
        ASSERT_TRUE(shot);
        EXPECT_TRUE(corner.near(c.background, 3)) << corner.describe();
        EXPECT_EQ(host->stop(SIGTERM), 0) << host->standardError();
        host.reset();
    }
}

// Two things are arranged: no schema can be found, and GTK's settings file asks for dark. Since
// light is what the other tests start with, a dark start shows that the file was read.
TEST_F(WindowProcess, WithoutDesktopSchemasGtksOwnSettingDecides) {
    // No GSettings schema where the data folders say: the preference comes from GTK's settings.
    const fs::path noSchemas = scratch.path() / "no-schemas";
    fs::create_directories(noSchemas);
    // The path is made relative because the scratch folder's write is given a place inside that
    // folder.
    scratch.write(fs::relative(configHome / "gtk-4.0" / "settings.ini", scratch.path()),
                  "[Settings]\ngtk-application-prefer-dark-theme=true\n");
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    start({"--family", "systemSmall"}, {{"XDG_DATA_DIRS", noSchemas.string()}});
    const std::optional<json> started = waitFor("start", json::object());
    ASSERT_TRUE(started) << host->standardError();
    EXPECT_EQ((*started)["colorScheme"]["source"], "gtkSettings");
    EXPECT_EQ((*started)["colorScheme"]["scheme"], "dark");
    const std::optional<json> sent = waitFor("requestSent", {{"request", 1}});
    ASSERT_TRUE(sent);
    EXPECT_TRUE(hasArguments((*sent)["arguments"], {"--scheme", "dark"}));
}

// The missing bus must be told in the widget center's report and must leave no trace on standard
// error.
TEST_F(WindowProcess, WithoutASessionBusItStartsQuietlyAndSaysSoOnce) {
    // The virtual desktop has no session bus: GTK found no accessibility bus to ask for and
    // warned on every start, beside the widget center's own word that it is off.
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    start({"--family", "systemSmall"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    const std::optional<json> center = waitFor("widgetCenter", {{"state", "off"}});
    ASSERT_TRUE(center);
    EXPECT_NE((*center)["reason"].get<std::string>().find("session bus"), std::string::npos);
    EXPECT_EQ(host->stop(SIGTERM), 0);
    // Searched after the host has stopped, so complaints made while shutting down are found too.
    for (const char* complaint : {"session bus", "accessibility bus", "Gtk-CRITICAL"}) {
        EXPECT_EQ(host->standardError().find(complaint), std::string::npos)
            << complaint << " in: " << host->standardError();
    }
}

TEST_F(WindowProcess, WithoutADisplayTheWindowSaysSo) {
    // An empty DISPLAY overrides the virtual desktop's own, and no snapshot is written because the
    // host is expected to end before drawing anything.
    start({}, {{"DISPLAY", ""}});
    const std::optional<int> status = host->waitForExit(kWait);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 1);
    EXPECT_NE(host->standardError().find("cannot open a display"), std::string::npos)
        << host->standardError();
}

}  // namespace
}  // namespace window_tests
