// The window in the test's own process, on the virtual display, over a controller running the
// real extension: each picture's accessible label is the texts it shows, the menu's choices
// reach the extension, a failed request keeps the pictures and the strip says why, and a link
// nothing opens is shown in the strip.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "display/RealExtension.hpp"
#include "display/VirtualDesktop.hpp"
#include "foundation/ISO8601.hpp"
#include "host/HostController.hpp"
#include "host/window/DesktopWindow.hpp"
#include "host/window/PointSizedPicture.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/RealExtensionLimits.hpp"
#include "support/RiggedBundle.hpp"
#include "support/SandboxSupport.hpp"
#include "support/TemporaryDirectory.hpp"

namespace window_tests {
namespace {

namespace fs = std::filesystem;
using contract::ColorScheme;
using contract::WidgetFamily;
using host::HostEvent;
using namespace std::chrono_literals;

// Keeps events in the order they arrive and drops none, so `waitFor` can also find one that came
// before the wait began.
struct RecordedEvents : host::HostObserver {
    std::vector<HostEvent> events;
    void hostEvent(const HostEvent& event) override { events.push_back(event); }
};

// Runs a controller and its window on the test's own main loop, so events arrive only while a wait
// turns that loop. Between two waits a test can read the controller, the window and `recorded`
// without anything changing underneath it. `recorded` is declared before the controller that holds
// it as an observer and so outlives it.
class LiveWindow : public ::testing::Test {
  protected:
    static constexpr auto kWait = std::chrono::seconds(30);

    // Declared first and so destroyed last: the controller's scratch folder and the copied or
    // rigged bundles lie inside it.
    testing_support::TemporaryDirectory scratch;
    RecordedEvents recorded;
    std::unique_ptr<host::HostController> controller;
    std::unique_ptr<host::DesktopWindow> window;

    // The snapshot is written before any test calls `start`, so request 1 already finds a running
    // route. When an assertion fails or the test is skipped here, GoogleTest leaves out the test
    // body but still calls `TearDown`.
    void SetUp() override {
        ASSERT_EQ(VirtualDesktop::problem(), "");
        // `start` dereferences `kind`, so a machine without a sandbox has to be turned away here.
        if (!testing_support::sandboxHere().kind)
            GTEST_SKIP() << testing_support::sandboxHere().problem;
        ASSERT_EQ(writeSnapshot(runningRoute()), std::nullopt);
    }
    // The window was built over `*controller`, so it has to go first. After a skipped set-up both
    // pointers are null and the resets do nothing.
    void TearDown() override {
        window.reset();
        controller.reset();
    }

    // Request 1 comes from this call, so tests count their own requests from 2. The assertion at
    // the end leaves only this function when it fails; a test notices through its next wait, which
    // then finds no event.
    void start(const fs::path& bundle = kAppex,
               std::vector<WidgetFamily> families = {WidgetFamily::systemSmall,
                                                     WidgetFamily::systemMedium}) {
        host::HostConfiguration configuration;
        configuration.sandbox = *testing_support::sandboxHere().kind;
        configuration.extension = *host::locateExtension(bundle, {}).bundle;
        // The clock starts at `kStartSeconds` instead of the real time, so that texts that depend
        // on the time, such as "15:00 left", are the same whenever the test runs.
        configuration.clock = host::Clock::timeLapse(foundation::Date{kStartSeconds}, 1,
                                                     std::chrono::system_clock::now());
        configuration.scratchParent = scratch.path();
        configuration.limits.footprintBytes = testing_support::kRealExtensionFootprintBytes;
        configuration.limits.time = testing_support::kRealExtensionTimeLimit;
        configuration.pictures.locale = kLocale;
        configuration.pictures.timeZone = kTimeZone;
        controller = std::make_unique<host::HostController>(configuration);
        host::WindowChoices choices;
        choices.families = std::move(families);
        window =
            std::make_unique<host::DesktopWindow>(*controller, choices, configuration.pictures);
        // Both observers are added before the controller starts, since one added later would miss
        // the events of the first request.
        controller->addObserver(recorded);
        controller->addObserver(*window);
        window->open();
        ASSERT_TRUE(controller->start(window->startSurface()));
    }

    /// The first event named `name` for which `matches` holds, waiting at most `timeout`.
    const HostEvent* waitFor(const std::string& name,
                             const std::function<bool(const HostEvent&)>& matches,
                             std::chrono::milliseconds timeout = kWait) {
        // Points into `recorded.events`, or stays null when the time runs out. Recording another
        // event may move the vector's storage, so a caller has to finish with the result before
        // the main loop runs again.
        const HostEvent* found = nullptr;
        testing_support::runMainLoopUntil(
            [&] {
                // Each check scans from the oldest event, so the first match wins even if it was
                // recorded long before this call. A test that wants a later event of the same name
                // must tell it apart in `matches`, for example by its request number.
                for (std::size_t i = 0; i < recorded.events.size() && found == nullptr; ++i) {
                    if (recorded.events[i].name() == name && matches(recorded.events[i]))
                        found = &recorded.events[i];
                }
                return found != nullptr;
            },
            timeout);
        return found;
    }
    // `requestOfEvent` gives an optional, and an empty one equals no number, so events that belong
    // to no request are passed over.
    const HostEvent* waitForRequest(const std::string& name, int request) {
        return waitFor(name, [request](const HostEvent& event) {
            return host::requestOfEvent(event.body) == request;
        });
    }
    /// The arguments of request `request`, as one text, or empty when it was not sent.
    std::string argumentsOf(int request) {
        const HostEvent* sent = waitForRequest("requestSent", request);
        if (sent == nullptr) return "";
        std::string text;
        // Every argument is followed by a space, the last one too. A search for "--scheme dark "
        // therefore matches the whole value wherever it stands, and a family list ending in
        // "accessoryCircular " is known to end there.
        for (const std::string& argument : sent->as<host::events::RequestSent>()->commandLine)
            text += argument + " ";
        return text;
    }
};

// The expected label is taken from the answer the controller holds and compared with what the
// widget tells assistive technology. The medium picture is then checked against fixed texts as
// well, since a wrong label passed on faithfully would satisfy the first comparison.
TEST_F(LiveWindow, EachPictureCarriesTheTextsItShowsForScreenReaders) {
    start(kAppex, {contract::declaredFamilies.begin(), contract::declaredFamilies.end()});
    ASSERT_TRUE(waitForRequest("windowDrawn", 1));
    for (const WidgetFamily family : contract::declaredFamilies) {
        const std::string_view name = contract::widgetFamilyNames.nameOf(family);
        GtkWidget* picture = window->pictureOf(family);
        ASSERT_NE(picture, nullptr) << name;
        const contract::AnsweredPicture* answered =
            controller->state().pictureOnShow(family, ColorScheme::light);
        ASSERT_NE(answered, nullptr) << name;
        EXPECT_FALSE(answered->accessibilityLabel.empty()) << name;
        EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(picture), GTK_ACCESSIBLE_ROLE_IMG))
            << name;
        // GTK returns null when the property has the expected value, and otherwise a newly
        // allocated string with the actual one. The caller frees it, and `g_free` accepts null, so
        // both outcomes take the same path.
        char* mismatch = gtk_test_accessible_check_property(GTK_ACCESSIBLE(picture),
                                                            GTK_ACCESSIBLE_PROPERTY_LABEL,
                                                            answered->accessibilityLabel.c_str());
        EXPECT_EQ(mismatch, nullptr) << name << ": " << (mismatch != nullptr ? mismatch : "");
        g_free(mismatch);
    }
    // A copy, because the locked view further down brings a new answer. The texts are looked for
    // one by one, so their order in the label does not matter.
    const std::string medium = controller->state()
                                   .pictureOnShow(WidgetFamily::systemMedium, ColorScheme::light)
                                   ->accessibilityLabel;
    for (const char* text : {"Route running", "15:00 left", "Map", "Routes"}) {
        EXPECT_NE(medium.find(text), std::string::npos) << "'" << text << "' in: " << medium;
    }

    // Locked, the private texts are hidden from the picture and so from its label too.
    gtk_widget_activate_action(GTK_WIDGET(window->window()), "win.locked", nullptr);
    // The locked label may only be read once request 2 is drawn; before that the picture on show
    // can still be the one from request 1.
    ASSERT_TRUE(waitForRequest("windowDrawn", 2));
    const std::string locked = controller->state()
                                   .pictureOnShow(WidgetFamily::systemMedium, ColorScheme::light)
                                   ->accessibilityLabel;
    // Two checks are needed: the answer must have lost the private text, and the widget must carry
    // that new label. A widget that kept its old label would pass the first alone.
    EXPECT_EQ(locked.find("Route running"), std::string::npos) << locked;
    char* mismatch = gtk_test_accessible_check_property(
        GTK_ACCESSIBLE(window->pictureOf(WidgetFamily::systemMedium)),
        GTK_ACCESSIBLE_PROPERTY_LABEL, locked.c_str());
    EXPECT_EQ(mismatch, nullptr) << (mismatch != nullptr ? mismatch : "");
    g_free(mismatch);
}

// The steps build on each other: each action changes the state the previous step left, and each
// brings exactly one new request. Leaving out or reordering a step shifts the request numbers of
// those after it.
TEST_F(LiveWindow, TheLinkButtonsFollowThePictureOnShow) {
    start(kAppex, {WidgetFamily::systemMedium});
    // Each new picture brings its links; a mirrored layout moves them, and the locked view hides
    // their texts, so that they are read by their place.
    struct Step {
        const char* name;
        const char* action;  // null: none; with no target, a toggle
        const char* target;
        // The request whose drawing shows this step. `start` makes request 1, which is why the
        // first step has no action.
        int request;
        // The buttons' accessible labels, in the order of the answer's links. Mirroring keeps this
        // order and moves only the frames, so "Map" stays first from right to left.
        std::vector<std::string> names;
    };
    const std::vector<std::string> byText{"Map", "Routes"};
    const Step steps[] = {
        {"as the localization lays out", nullptr, nullptr, 1, byText},
        {"right to left", "win.layout-direction", "rightToLeft", 2, byText},
        {"left to right", "win.layout-direction", "leftToRight", 3, byText},
        {"locked", "win.locked", nullptr, 4, {"Link 1 of 2", "Link 2 of 2"}},
        {"unlocked", "win.locked", nullptr, 5, byText},
    };
    std::vector<double> firstButtonX;
    for (const Step& step : steps) {
        if (step.action != nullptr && step.target != nullptr) {
            // "s" is the GVariant format of the target that follows, a string. A toggle takes no
            // target and so gets a null format.
            gtk_widget_activate_action(GTK_WIDGET(window->window()), step.action, "s", step.target);
        } else if (step.action != nullptr) {
            gtk_widget_activate_action(GTK_WIDGET(window->window()), step.action, nullptr);
        }
        // Told after the frame that showed it was painted, so laid out by now.
        ASSERT_TRUE(waitForRequest("windowDrawn", step.request)) << step.name;
        GtkWidget* picture = window->pictureOf(WidgetFamily::systemMedium);
        const contract::AnsweredPicture* answered =
            controller->state().pictureOnShow(WidgetFamily::systemMedium, ColorScheme::light);
        ASSERT_NE(answered, nullptr) << step.name;
        const std::vector<GtkWidget*> buttons = host::pointSizedPictureLinkButtons(picture);
        // The loop below indexes the links and the names by button, so all three counts have to
        // agree before it starts.
        ASSERT_EQ(buttons.size(), answered->links.size()) << step.name;
        ASSERT_EQ(buttons.size(), step.names.size()) << step.name;
        // Link frames are measured from the picture's corner and button bounds from the widget's,
        // so the placement is added. With a left edge of 8 and a link at x 20, the button belongs
        // at 28.
        const host::PicturePlacement placement = host::pointSizedPicturePlacement(picture);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const contract::LinkRegion& link = answered->links[i];
            const std::string what = std::string(step.name) + ": " + step.names[i];
            char* mismatch = gtk_test_accessible_check_property(
                GTK_ACCESSIBLE(buttons[i]), GTK_ACCESSIBLE_PROPERTY_LABEL, step.names[i].c_str());
            EXPECT_EQ(mismatch, nullptr) << what << ": " << (mismatch != nullptr ? mismatch : "");
            g_free(mismatch);
            EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(buttons[i]),
                                                     GTK_ACCESSIBLE_ROLE_BUTTON))
                << what;
            // The button is there for the keyboard and for assistive technology, so it takes the
            // focus although it is no target for the pointer.
            EXPECT_TRUE(gtk_widget_get_focusable(buttons[i])) << what;
            EXPECT_FALSE(gtk_widget_get_can_target(buttons[i]))
                << what << ": clicks go to the picture";
            graphene_rect_t bounds;
            ASSERT_TRUE(gtk_widget_compute_bounds(buttons[i], picture, &bounds)) << what;
            EXPECT_NEAR(bounds.origin.x, placement.left() + link.frame.x, 1) << what;
            EXPECT_NEAR(bounds.origin.y, placement.top() + link.frame.y, 1) << what;
            EXPECT_NEAR(bounds.size.width, link.frame.width, 1) << what;
            EXPECT_NEAR(bounds.size.height, link.frame.height, 1) << what;
            if (i == 0) firstButtonX.push_back(bounds.origin.x);
        }
    }
    // Makes the fixed indexes below valid: 0 is the localization's own layout, 1 right to left and
    // 2 left to right.
    ASSERT_EQ(firstButtonX.size(), std::size(steps));
    EXPECT_GT(std::abs(firstButtonX[1] - firstButtonX[0]), 10) << "mirrored, the first link moved";
    EXPECT_NEAR(firstButtonX[2], firstButtonX[0], 1) << "and back again";
}

// The choices add up from case to case: the dark scheme of the first is still asked for in the
// third, and the view stays locked from the fourth on. Each case makes one request, so the six of
// them are requests 2 to 7.
TEST_F(LiveWindow, TheMenusChoicesAreAskedOfTheExtension) {
    start();
    ASSERT_TRUE(waitForRequest("windowDrawn", 1));
    GtkWidget* widget = GTK_WIDGET(window->window());
    struct Case {
        const char* name;
        const char* action;
        const char* target;  // null: a toggle
        const char* asked;   // in the next request's arguments
    };
    // The third case looks for "--scheme dark --scale" because the default mode is asked for by
    // leaving the option out: nothing may stand between the two.
    const Case cases[] = {
        {"dark scheme", "win.scheme", "dark", "--scheme dark "},
        {"accented", "win.rendering-mode", "accented", "--rendering-mode accented "},
        {"the extension's own mode again", "win.rendering-mode", "default",
         "--scheme dark --scale"},
        {"locked", "win.locked", nullptr, "--redacted "},
        {"the circular family too", "win.family-accessoryCircular", nullptr,
         "--family systemSmall,systemMedium,accessoryCircular "},
        {"the desktop's scheme again", "win.scheme", "desktop", "--scheme light "},
    };
    int request = 1;
    for (const Case& c : cases) {
        if (c.target != nullptr) {
            gtk_widget_activate_action(widget, c.action, "s", c.target);
        } else {
            gtk_widget_activate_action(widget, c.action, nullptr);
        }
        const std::string arguments = argumentsOf(++request);
        EXPECT_NE(arguments.find(c.asked), std::string::npos) << c.name << ": " << arguments;
        // Holds in both directions: the option must be there in the accented case and absent from
        // every other, including those that follow the return to the default.
        EXPECT_EQ(arguments.find("--rendering-mode") != std::string::npos,
                  std::string(c.name) == "accented")
            << c.name << ": " << arguments;
        ASSERT_TRUE(waitForRequest("windowDrawn", request)) << c.name;
    }
    EXPECT_EQ(window->schemeOnShow(), ColorScheme::light);
    EXPECT_TRUE(gtk_widget_get_visible(window->pictureOf(WidgetFamily::accessoryCircular)));

    // Hidden at once, before the extension answers; the last family shown cannot be hidden.
    gtk_widget_activate_action(widget, "win.family-systemSmall", nullptr);
    EXPECT_FALSE(gtk_widget_get_visible(window->pictureOf(WidgetFamily::systemSmall)));
    gtk_widget_activate_action(widget, "win.family-accessoryCircular", nullptr);
    // Hiding the two families made a request each, 8 and 9. Waiting for the second leaves nothing
    // pending, so a request seen after this could only come from the refused choice below.
    ASSERT_TRUE(waitForRequest("windowDrawn", request + 2));
    request += 2;
    gtk_widget_activate_action(widget, "win.family-systemMedium", nullptr);
    EXPECT_TRUE(window->choices().shows(WidgetFamily::systemMedium));
    EXPECT_TRUE(gtk_widget_get_visible(window->pictureOf(WidgetFamily::systemMedium)));
    // Here success means that nothing comes, so the whole timeout is always spent; hence half a
    // second instead of `kWait`. Events without a request count as 0 and never match.
    EXPECT_EQ(waitFor(
                  "requestSent",
                  [&](const HostEvent& event) {
                      return host::requestOfEvent(event.body).value_or(0) > request;
                  },
                  500ms),
              nullptr)
        << "nothing new to ask for";
}

/// The first widget below `root`, depth first, for which `matches` holds.
GtkWidget* findWidget(GtkWidget* root, const std::function<bool(GtkWidget*)>& matches) {
    // The root itself is tried before its children, and null comes back when nothing in the tree
    // matches.
    if (matches(root)) return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        if (GtkWidget* found = findWidget(child, matches)) return found;
    }
    return nullptr;
}

TEST_F(LiveWindow, TheMenuFitsAThousandPixelScreenBelowTheTitleBar) {
    start();
    ASSERT_TRUE(waitForRequest("windowDrawn", 1));
    GtkWidget* titleBar = gtk_window_get_titlebar(window->window());
    ASSERT_NE(titleBar, nullptr);
    GtkWidget* button =
        findWidget(titleBar, [](GtkWidget* widget) { return GTK_IS_MENU_BUTTON(widget); });
    ASSERT_NE(button, nullptr);
    GtkPopover* menu = gtk_menu_button_get_popover(GTK_MENU_BUTTON(button));
    ASSERT_NE(menu, nullptr);
    gtk_menu_button_popup(GTK_MENU_BUTTON(button));
    // The menu's levels are the pages of one stack, which is as tall as its tallest page: the
    // height the open menu is given is that of its longest level, the twelve text sizes or the
    // menu itself.
    testing_support::runMainLoopUntil(
        [menu] { return gtk_widget_get_height(GTK_WIDGET(menu)) > 0; }, kWait);
    // Measured while the menu is open, and kept in a variable so that the menu can be closed
    // before the checks.
    const int height = gtk_widget_get_height(GTK_WIDGET(menu));
    const int titleBarHeight = gtk_widget_get_height(titleBar);
    gtk_menu_button_popdown(GTK_MENU_BUTTON(button));
    // Had the menu never opened, the wait would end with a height of 0, which would meet the upper
    // limit below without proving anything.
    EXPECT_GT(height, 100) << "a menu was measured";
    EXPECT_LE(titleBarHeight + height, 1000)
        << "the menu, " << height << " pixels tall, opens below a title bar of " << titleBarHeight;
}

TEST_F(LiveWindow, AFailedRequestKeepsThePicturesAndTheStripSaysWhy) {
    // A bundle of its own, so that its launcher can be made unstartable.
    const fs::path bundle = scratch.path() / "QuellinWidgets.appex";
    fs::copy(kAppex, bundle, fs::copy_options::recursive);
    start(bundle);
    ASSERT_TRUE(waitForRequest("windowDrawn", 1));
    const fs::path launcher = bundle / "quellin-widgets";
    // Replaces the whole mode, so no execute bit is left and the system refuses to run the file,
    // even for root. It can still be read, so the failure comes at the start of the program.
    fs::permissions(launcher, fs::perms::owner_read | fs::perms::owner_write);

    // The changed snapshot is what brings request 2. The permissions have to be taken away first,
    // or the request could still succeed.
    ASSERT_EQ(writeSnapshot(runningRoute("dark")), std::nullopt);
    const HostEvent* failed = waitForRequest("requestFailed", 2);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->as<host::events::RequestFailed>()->ending,
              host::RunOutcome::Ending::cannotStart);
    EXPECT_TRUE(failed->as<host::events::RequestFailed>()->keptPictures);
    for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
        GtkWidget* picture = window->pictureOf(family);
        EXPECT_TRUE(gtk_widget_get_visible(picture) && host::pointSizedPictureHasTexture(picture))
            << contract::widgetFamilyNames.nameOf(family);
    }
    // A copy of the text at this moment; it is read again after the recovery, when the strip has
    // changed.
    std::string strip = window->strip().shownText();
    EXPECT_NE(strip.find("Last failure: request 2 at "), std::string::npos) << strip;
    EXPECT_NE(strip.find("cannot start the extension"), std::string::npos) << strip;
    EXPECT_NE(strip.find("Next reload"), std::string::npos) << strip;

    // Survived: the next change of the file is shown once the extension can run again.
    fs::permissions(launcher, fs::perms::owner_all);
    ASSERT_EQ(writeSnapshot(runningRoute()), std::nullopt);
    // The failed request used up number 2, so the recovery is request 3.
    ASSERT_NE(waitForRequest("windowDrawn", 3), nullptr);
    strip = window->strip().shownText();
    EXPECT_NE(strip.find("Timeline: request 3"), std::string::npos) << strip;
}

// Request 1 is drawn before the bundle is rigged, so that there is a good picture to keep. Rigging
// alone asks for nothing; the replaced snapshot makes request 2, which then meets the damaged
// file.
TEST_F(LiveWindow, APictureThatCannotBeDecodedLeavesTheLastOneOnShow) {
    // Only a rigged extension hands over a file that looks like a PNG and is none.
    const testing_support::RiggedBundle bundle(scratch.path() / "Rigged.appex");
    start(bundle.folder());
    ASSERT_TRUE(waitForRequest("windowDrawn", 1));
    bundle.rig({{"mode", "damagedPicture"}});
    testing_support::replaceFileAtomically(bundle.snapshotFile(VirtualDesktop::dataHome()),
                                           testing_support::snapshotDocument(kStartSeconds, 1.0));
    const HostEvent* failed = waitFor("outputFailed", [](const HostEvent&) { return true; });
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->as<host::events::OutputFailed>()->file.string().ends_with(
        "entry0-systemSmall-light.png"))
        << failed->jsonLine();
    // One undecodable picture does not hold up the request: `windowDrawn` still comes for it,
    // after `outputFailed` has named the file.
    ASSERT_TRUE(waitForRequest("windowDrawn", 2)) << "the other pictures are shown";
    GtkWidget* small = window->pictureOf(WidgetFamily::systemSmall);
    EXPECT_TRUE(gtk_widget_get_visible(small) && host::pointSizedPictureHasTexture(small))
        << "the last one stays";
}

TEST_F(LiveWindow, ALinkNothingOpensIsShownInTheStrip) {
    start();
    const HostEvent* sent = waitForRequest("requestSent", 1);
    ASSERT_NE(sent, nullptr);
    ASSERT_TRUE(waitForRequest("windowDrawn", 1));
    // The link's frame is looked up for the time the timeline was asked at, not for the present,
    // so that it fits the picture on show.
    const std::string now = foundation::iso8601String(controller->state().timeline->askedAt);
    const std::optional<drawing_tests::Frame> map = linkFrame("systemMedium", "quellin://map", now);
    ASSERT_TRUE(map);
    // Calls the window's tap handling directly at the middle of the link, so the test needs no
    // pointer events and does not depend on where the window lies on the screen.
    window->tap(WidgetFamily::systemMedium, {map->midX(), map->midY()});
    const HostEvent* opened = waitFor("linkOpened", [](const HostEvent&) { return true; });
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->as<host::events::LinkOpened>()->outcome, host::LinkOutcome::noHandler);
    const std::string strip = window->strip().shownText();
    EXPECT_NE(strip.find("Last tap: quellin://map (no application opens quellin: links)"),
              std::string::npos)
        << strip;
}

}  // namespace
}  // namespace window_tests
