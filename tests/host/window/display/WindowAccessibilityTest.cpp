// The real `quellin-host window` as a screen reader and a keyboard user meet it, through the
// real accessibility bus (at-spi2-core on a session bus of the test's own) read by a Python
// AT-SPI client: the names it reads, the links it activates, and Tab and Enter through X's
// keyboard. The reader's part runs on X (Xvfb) and on Wayland (weston's headless compositor,
// at scale 1 and 2), where the reader's actions are the keyboard-free path.

#include <glib.h>

#include <thread>

#include "display/RunningWindow.hpp"
#include "display/VirtualDesktop.hpp"
#include "support/AccessibilityBus.hpp"
#include "support/ChildProcess.hpp"
#include "support/HeadlessWeston.hpp"

namespace window_tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using namespace std::chrono_literals;

constexpr const char* kApplication = "com.quellin.route.WidgetHost";
const fs::path kScreenReader = QUELLIN_SCREEN_READER_SCRIPT;
// Kept in alphabetical order, because the test sorts the families of the event before comparing
// them with this list.
const char* const kAllFamilies[] = {"accessoryCircular", "accessoryInline", "accessoryRectangular",
                                    "systemMedium", "systemSmall"};

enum class DisplayServer { x11, wayland };

struct DisplayCase {
    const char* name;
    DisplayServer server;
    int scale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DisplayCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const DisplayCase& display, std::ostream* out) {
    *out << display.name;
}

/// A Python 3 that has GObject introspection's AT-SPI: Debian's own, whatever else the PATH has
/// first; empty when there is none.
std::string pythonWithAtspi() {
    // Order is preference: the system interpreter is probed before the one on the PATH, which may
    // be a separate installation without the bindings.
    std::vector<std::string> candidates{"/usr/bin/python3"};
    const std::unique_ptr<gchar, decltype(&g_free)> onPath(g_find_program_in_path("python3"),
                                                           g_free);
    if (onPath) candidates.emplace_back(onPath.get());
    for (const std::string& python : candidates) {
        if (!fs::exists(python)) continue;
        // Importing is the test itself: the interpreter exits with a non-zero status when either
        // the gi module or the Atspi 2.0 typelib is absent, and the next candidate is tried.
        const ProcessResult probe = testing_support::runProcess(
            {python, "-c",
             "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi"});
        if (probe.exitStatus == 0) return python;
    }
    return "";
}

std::string programPath(const char* name) {
    const std::unique_ptr<gchar, decltype(&g_free)> found(g_find_program_in_path(name), g_free);
    return found ? std::string(found.get()) : std::string(name);
}

// Separates a machine without the tool, where a test is skipped, from a tool that failed, where it
// fails. It relies on the wording of the support classes' messages, so changing that phrase there
// turns skips into failures.
bool isMissingTool(const std::string& problem) {
    return problem.find("is not installed") != std::string::npos;
}

/// Every node of `tree` (the reader's JSON) for which `matches` holds, depth first.
void collect(const json& tree, const std::function<bool(const json&)>& matches,
             std::vector<json>& found) {
    // A parent is added before its children, so matches keep the tree's order. Each match is
    // copied with its whole subtree. Every node needs a "children" entry, since operator[] on a
    // const json cannot add a missing key.
    if (matches(tree)) found.push_back(tree);
    for (const json& child : tree["children"]) collect(child, matches, found);
}

std::vector<json> nodesWhere(const json& tree, const std::function<bool(const json&)>& matches) {
    std::vector<json> found;
    collect(tree, matches, found);
    return found;
}

bool startsWith(const json& text, const std::string& prefix) {
    // A null or other non-string value counts as no match; calling get on it would throw instead.
    return text.is_string() && text.get<std::string>().starts_with(prefix);
}

/// The window with a reader's bus, on X or on Wayland.
class AccessibleWindow : public RunningWindow {
  protected:
    // The window ends before its display and its bus go, as on a desktop: a window whose
    // compositor vanishes under it is ended by GTK at once, and leaves its scratch folder.
    ~AccessibleWindow() override { host.reset(); }

    // These belong to the derived class and so are destroyed before the base class's members, host
    // among them. That is why the destructor resets host by hand. Among themselves they go in
    // reverse order of declaration, weston before bus.
    std::unique_ptr<testing_support::AccessibilityBus> bus;
    std::unique_ptr<testing_support::HeadlessWeston> weston;
    std::string python;

    // The assertions and skips in here return from this function alone, so a SetUp that calls it
    // should do nothing afterwards that relies on the bus or the compositor. GoogleTest then
    // leaves out the test body.
    void setUpOn(const DisplayCase& display) {
        RunningWindow::SetUp();
        // A failed assertion in the base SetUp returns only from there; without this check the
        // set-up would go on with no desktop.
        if (HasFatalFailure()) return;
        python = pythonWithAtspi();
        if (python.empty())
            GTEST_SKIP() << "no Python 3 with AT-SPI (Debian packages python3-gi gir1.2-atspi-2.0)";
        bus = std::make_unique<testing_support::AccessibilityBus>();
        // The missing tool has to be looked for first, because the assertion below treats any
        // non-empty problem as a failure.
        if (isMissingTool(bus->problem())) GTEST_SKIP() << bus->problem();
        ASSERT_EQ(bus->problem(), "");
        if (display.server == DisplayServer::wayland) {
            weston = std::make_unique<testing_support::HeadlessWeston>(1280, 1024, display.scale);
            if (isMissingTool(weston->problem())) GTEST_SKIP() << weston->problem();
            ASSERT_EQ(weston->problem(), "");
        }
    }

    /// What puts the window and the reader on this test's display and buses.
    [[nodiscard]] Environment displayEnvironment() const {
        // On X, weston stays null and the display comes from the test process's own environment.
        // On Wayland the compositor's variables are laid over the bus's, replacing those of the
        // same name.
        Environment environment = bus->environment();
        if (weston) {
            for (const auto& [name, value] : weston->environment()) environment[name] = value;
        }
        return environment;
    }

    void startOnDisplay(const std::vector<std::string>& extra) {
        start(extra, displayEnvironment());
    }

    /// Runs the reader with `arguments` after the application's name.
    ProcessResult screenReader(const std::vector<std::string>& arguments) const {
        // The options come before the reader's own command, giving for example: python, script,
        // application, --timeout 20, activate, widget, link.
        std::vector<std::string> command{python, kScreenReader.string(), kApplication, "--timeout",
                                         "20"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // The reader gets the same environment as startOnDisplay gives the window; on another bus
        // it would not find the application.
        return testing_support::runProcess(command, environment(displayEnvironment()));
    }

    /// The next event named `name` with `fields` after the first `from` events.
    std::optional<json> nextEvent(const std::string& name, const json& fields, std::size_t from) {
        // Callers take `from` as the number of events before they act. Counted afterwards, it
        // could already include the answer and the wait would miss it; left at zero, an older
        // event of the same kind could be taken for it.
        return host->waitFor(name, fields, kWait, from);
    }

    /// Waits until the handler has been given exactly `urls`; what it was given.
    std::string handledUntil(const fs::path& opened, const std::string& urls) const {
        // The handler is a process of its own and may write after the window has reported the link
        // as opened, hence the polling. After the deadline the text is returned as it stands, so
        // the caller's comparison shows the difference.
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (testing_support::readFile(opened) != urls &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        return testing_support::readFile(opened);
    }
};

class ScreenReaderWindow : public AccessibleWindow,
                           public ::testing::WithParamInterface<DisplayCase> {
  protected:
    void SetUp() override { setUpOn(GetParam()); }
};

TEST_P(ScreenReaderWindow, StartsDrawsEveryFamilyAndReadsAsAScreenReaderExpects) {
    // The snapshot goes into this test's data folder before the window starts, so that its first
    // request already has the route to show.
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    startOnDisplay({});
    const std::optional<json> drawn = waitFor("windowDrawn", {{"request", 1}});
    ASSERT_TRUE(drawn) << host->standardError();
    std::vector<std::string> families = (*drawn)["families"].get<std::vector<std::string>>();
    // The comparison is about which families were drawn, not the order in which the event lists
    // them.
    std::sort(families.begin(), families.end());
    EXPECT_EQ(families, std::vector<std::string>(std::begin(kAllFamilies), std::end(kAllFamilies)));
    // At the display's scale: the window lays the widgets out there and asks for such pictures.
    const std::optional<json> laidOut = waitFor("windowLayout", {{"scale", GetParam().scale}});
    EXPECT_TRUE(laidOut) << "a layout at scale " << GetParam().scale;
    // The predicate form is needed because the scale is a pair of neighbours inside the argument
    // array, not a field of its own. The event's name is tested first, so "arguments" is read from
    // requestSent events alone.
    EXPECT_TRUE(host->waitFor(
        [&](const json& event) {
            return event["event"] == "requestSent" &&
                   hasArguments(event["arguments"], {"--scale", std::to_string(GetParam().scale)});
        },
        kWait))
        << "pictures asked at scale " << GetParam().scale;

    const ProcessResult read = screenReader({"tree"});
    ASSERT_EQ(read.exitStatus, 0) << read.standardError;
    // With exceptions turned off, malformed output yields a discarded value, which the next
    // assertion reports together with the text itself.
    const json tree = json::parse(read.standardOutput, nullptr, false);
    ASSERT_FALSE(tree.is_discarded()) << read.standardOutput;
    EXPECT_EQ(tree["role"], "application");

    const std::vector<json> menuButtons = nodesWhere(tree, [](const json& n) {
        return n["role"] == "push button" && n["name"] == "Widget options";
    });
    ASSERT_FALSE(menuButtons.empty()) << "the menu button has a name";
    EXPECT_TRUE(
        nodesWhere(tree, [](const json& n) { return startsWith(n["name"], "GtkMenuButton"); })
            .empty())
        << "no button is read by its class name";

    // Widgets are told apart by the start of their description; the name carries the content on
    // show and is no fixed key.
    const std::vector<json> medium = nodesWhere(tree, [](const json& n) {
        return n["role"] == "image" && startsWith(n["description"], "Medium home-screen widget");
    });
    ASSERT_EQ(medium.size(), 1u);
    std::vector<std::string> links;
    // The children are taken in tree order, so the comparison below checks the order in which a
    // reader meets the links as well as their names.
    for (const json& child : medium.front()["children"]) {
        EXPECT_EQ(child["role"], "push button") << child.dump();
        EXPECT_NE(std::find(child["actions"].begin(), child["actions"].end(), "click"),
                  child["actions"].end())
            << child.dump();
        links.push_back(child["name"].get<std::string>());
    }
    EXPECT_EQ(links, (std::vector<std::string>{"Map", "Routes"}));

    const std::vector<json> small = nodesWhere(tree, [](const json& n) {
        return n["role"] == "image" && startsWith(n["description"], "Small home-screen widget");
    });
    ASSERT_EQ(small.size(), 1u);
    EXPECT_FALSE(small.front()["actions"].empty()) << "the picture itself can be activated";

    // Each caption has to label exactly one value: none means that the relation is missing, and
    // two that a reader could not tell which one is meant.
    for (const char* caption : {"Clock", "Entries", "Timeline", "Next reload", "Budget"}) {
        const std::vector<json> values = nodesWhere(tree, [&](const json& n) {
            return std::find(n["labelledBy"].begin(), n["labelledBy"].end(), caption) !=
                   n["labelledBy"].end();
        });
        EXPECT_EQ(values.size(), 1u) << "the strip's value labelled by " << caption;
    }
}

TEST_P(ScreenReaderWindow, ActivatesEachLinkAndTheWidgetAsAClickThereWould) {
    // Both the handler and the snapshot are in place before the window starts, in the folders that
    // its environment names.
    const fs::path opened = installHandler();
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    startOnDisplay({"--family", "systemSmall,systemMedium"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    const std::string now = nowOfRequest(1);

    struct Activation {
        const char* widget;
        const char* link;
        const char* family;
        const char* url;
    };
    // A null link activates the picture itself. The last two rows share a URL, so it is the family
    // of the tap that tells them apart.
    const Activation activations[] = {
        {"Medium home-screen widget", "Map", "systemMedium", "quellin://map"},
        {"Medium home-screen widget", "Routes", "systemMedium", "quellin://routes"},
        {"Small home-screen widget", nullptr, "systemSmall", "quellin://routes"},
    };
    std::string urls;
    for (const Activation& a : activations) {
        const std::string what =
            std::string(a.widget) + (a.link ? std::string(", ") + a.link : ", the picture");
        // Counted anew for each activation, so that a tap or an opened link from an earlier row
        // cannot satisfy the waits below.
        const std::size_t from = host->events().size();
        std::vector<std::string> arguments{"activate", a.widget};
        if (a.link) arguments.emplace_back(a.link);
        const ProcessResult activated = screenReader(arguments);
        ASSERT_EQ(activated.exitStatus, 0) << what << ": " << activated.standardError;
        const std::optional<json> tap = nextEvent("tap", {{"family", a.family}}, from);
        ASSERT_TRUE(tap) << what << ": " << host->standardError();
        EXPECT_EQ((*tap)["url"], a.url) << what;
        if (a.link) {
            // The tap lands inside the link, as a click on it does.
            const std::optional<drawing_tests::Frame> frame =
                linkFrame(a.family, a.url, now, environment());
            ASSERT_TRUE(frame) << what;
            const double x = (*tap)["at"][0].get<double>(), y = (*tap)["at"][1].get<double>();
            // The right and bottom edges are excluded: a link at x = 10 with width 50 accepts 10
            // up to, but not including, 60.
            EXPECT_TRUE(x >= frame->x && x < frame->x + frame->width && y >= frame->y &&
                        y < frame->y + frame->height)
                << what << ": " << tap->dump();
        }
        // The search starts from the count taken before the activation, not from the tap, so the
        // position of the two events relative to each other does not matter.
        const std::optional<json> link = nextEvent("linkOpened", {{"url", a.url}}, from);
        ASSERT_TRUE(link) << what;
        EXPECT_EQ((*link)["outcome"], "opened") << what;
        EXPECT_EQ((*link)["handler"], kHandlerId) << what;
        // The expected file grows by a line per row: the map URL, then map and routes, then routes
        // once more. An earlier URL opened twice would leave an extra line and break a later
        // comparison.
        urls += std::string(a.url) + "\n";
        EXPECT_EQ(handledUntil(opened, urls), urls) << what << ": what the handler was given";
    }
}

TEST_P(ScreenReaderWindow, ALockedViewReadsItsLinksByTheirPlaceAndOpensThemAsUnlocked) {
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    startOnDisplay({"--family", "systemMedium", "--redacted"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    const ProcessResult read = screenReader({"tree"});
    ASSERT_EQ(read.exitStatus, 0) << read.standardError;
    const json tree = json::parse(read.standardOutput, nullptr, false);
    ASSERT_FALSE(tree.is_discarded()) << read.standardOutput;
    const std::vector<json> pictures = nodesWhere(tree, [](const json& n) {
        return n["role"] == "image" && startsWith(n["description"], "Medium home-screen widget");
    });
    ASSERT_EQ(pictures.size(), 1u);
    const std::string label = pictures.front()["name"].get<std::string>();
    // The two link names are in this list too, because the picture's label must not give away what
    // the buttons themselves conceal.
    for (const char* hidden : {"Route running", "Spoofing", "Map", "Routes"}) {
        EXPECT_EQ(label.find(hidden), std::string::npos) << hidden << " in: " << label;
    }

    // Nothing of what the lock hides, and still a name that tells the buttons apart; each opens
    // what its link opens unlocked.
    struct Link {
        const char* name;
        const char* url;
    };
    // The array order is the expected reading order, and each numbered name is tied to the URL
    // that the unlocked link in that place opens.
    const Link links[] = {{"Link 1 of 2", "quellin://map"}, {"Link 2 of 2", "quellin://routes"}};
    std::vector<std::string> names;
    for (const json& child : pictures.front()["children"]) {
        EXPECT_EQ(child["role"], "push button") << child.dump();
        names.push_back(child["name"].get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{links[0].name, links[1].name}));
    for (const Link& link : links) {
        const std::size_t from = host->events().size();
        const ProcessResult activated =
            screenReader({"activate", "Medium home-screen widget", link.name});
        ASSERT_EQ(activated.exitStatus, 0) << link.name << ": " << activated.standardError;
        // The tap event carries the URL, so this test needs neither a handler nor the linkOpened
        // event.
        const std::optional<json> tap = nextEvent("tap", {{"family", "systemMedium"}}, from);
        ASSERT_TRUE(tap) << link.name << ": " << host->standardError();
        EXPECT_EQ((*tap)["url"], link.url) << link.name;
    }
}

TEST_P(ScreenReaderWindow, TheLinksFollowAMirroredLayout) {
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    startOnDisplay({"--family", "systemMedium", "--layout-direction", "rightToLeft"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    const std::string now = nowOfRequest(1);
    const ProcessResult read = screenReader({"tree"});
    ASSERT_EQ(read.exitStatus, 0) << read.standardError;
    const json tree = json::parse(read.standardOutput, nullptr, false);
    ASSERT_FALSE(tree.is_discarded()) << read.standardOutput;
    const std::vector<json> pictures = nodesWhere(tree, [](const json& n) {
        return n["role"] == "image" && startsWith(n["description"], "Medium home-screen widget");
    });
    ASSERT_EQ(pictures.size(), 1u);
    const json& picture = pictures.front();
    ASSERT_TRUE(picture["extents"].is_array()) << picture.dump();
    struct Link {
        const char* name;
        const char* url;
    };
    for (const Link& link : {Link{"Map", "quellin://map"}, Link{"Routes", "quellin://routes"}}) {
        const std::string name = link.name, url = link.url;
        // Both directions are computed from the same entry and moment, so the direction is the one
        // thing that differs between the two frames.
        const std::optional<drawing_tests::Frame> mirrored = linkFrame(
            "systemMedium", url, now, environment(), {"--layout-direction", "rightToLeft"});
        const std::optional<drawing_tests::Frame> unmirrored = linkFrame(
            "systemMedium", url, now, environment(), {"--layout-direction", "leftToRight"});
        ASSERT_TRUE(mirrored && unmirrored) << name;
        // Were a link to sit at the same place in both directions, the position checks below would
        // also pass for buttons that ignore mirroring.
        ASSERT_NE(mirrored->x, unmirrored->x) << name << ": the layout mirrors the link";
        // The button lies over the mirrored link, in points from the picture's corner (GTK
        // places a widget at whole points).
        const std::vector<json> buttons = nodesWhere(picture, [&](const json& n) {
            return n["role"] == "push button" && n["name"] == name;
        });
        ASSERT_EQ(buttons.size(), 1u) << name;
        // Extents are read as x, y, width and height.
        const json& box = buttons.front()["extents"];
        ASSERT_TRUE(box.is_array()) << name;
        // Subtracting the picture's own corner removes its position from the comparison. With the
        // picture at 100 and the link at 20.4, a button at 120 gives 20, which is within the
        // tolerance of one point.
        EXPECT_NEAR(box[0].get<double>() - picture["extents"][0].get<double>(), mirrored->x, 1)
            << name;
        EXPECT_NEAR(box[1].get<double>() - picture["extents"][1].get<double>(), mirrored->y, 1)
            << name;
        EXPECT_NEAR(box[2].get<double>(), mirrored->width, 1) << name;
        EXPECT_NEAR(box[3].get<double>(), mirrored->height, 1) << name;

        const std::size_t from = host->events().size();
        const ProcessResult activated =
            screenReader({"activate", "Medium home-screen widget", name});
        ASSERT_EQ(activated.exitStatus, 0) << name << ": " << activated.standardError;
        const std::optional<json> tap = nextEvent("tap", {{"family", "systemMedium"}}, from);
        ASSERT_TRUE(tap) << name << ": " << host->standardError();
        EXPECT_EQ((*tap)["url"], url) << name;
        const double x = (*tap)["at"][0].get<double>(), y = (*tap)["at"][1].get<double>();
        // The tap's coordinates are relative to the widget, like the frame's, so they are compared
        // without any shift.
        EXPECT_TRUE(x >= mirrored->x && x < mirrored->maxX() && y >= mirrored->y &&
                    y < mirrored->maxY())
            << name << ": in the mirrored frame: " << tap->dump();
    }
}

TEST_P(ScreenReaderWindow, StepsThroughTheTimelinesEntriesAndBackToTheClock) {
    // Reported at the clock's start: a fresh entry now and a stale one two minutes on.
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    startOnDisplay({"--family", "systemSmall"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}, {"entry", 0}})) << host->standardError();

    // A lambda that returns a value cannot use ASSERT, which returns nothing, so a failed read is
    // recorded and the test carries on.
    const auto read = [&]() -> json {
        const ProcessResult tree = screenReader({"tree"});
        EXPECT_EQ(tree.exitStatus, 0) << tree.standardError;
        return json::parse(tree.standardOutput, nullptr, false);
    };
    const auto pictureName = [](const json& tree) -> std::string {
        const std::vector<json> small = nodesWhere(tree, [](const json& n) {
            return n["role"] == "image" && startsWith(n["description"], "Small home-screen widget");
        });
        // Empty unless there is exactly one such picture.
        return small.size() == 1 ? small.front()["name"].get<std::string>() : "";
    };
    const auto enabled = [](const json& tree, const char* button) {
        const std::vector<json> found = nodesWhere(
            tree, [&](const json& n) { return n["role"] == "push button" && n["name"] == button; });
        // False stands for a disabled button and also for a name that matches no button or more
        // than one.
        return found.size() == 1 && found.front()["enabled"].get<bool>();
    };
    const auto entriesText = [](const json& tree) -> std::string {
        const std::vector<json> values = nodesWhere(tree, [](const json& n) {
            return std::find(n["labelledBy"].begin(), n["labelledBy"].end(), "Entries") !=
                   n["labelledBy"].end();
        });
        return values.size() == 1 ? values.front()["name"].get<std::string>() : "";
    };

    json tree = read();
    // "Last:" marks a stale entry's picture, so its absence shows that the fresh entry is on show
    // at the start.
    EXPECT_EQ(pictureName(tree).find("Last:"), std::string::npos) << pictureName(tree);
    EXPECT_FALSE(enabled(tree, "Previous entry"));
    EXPECT_TRUE(enabled(tree, "Next entry"));
    EXPECT_FALSE(enabled(tree, "Back to the clock"));

    struct Step {
        const char* button;
        std::size_t entry;
        bool stale;
        const char* marked;  // in the strip's list of entries
    };
    // The entries go 0, 1, 0, 1, 0. Entry 0 turns up both by stepping and by returning to the
    // clock, and the marker tells these apart. The third step moves off entry 0 again, so that the
    // return has a change of picture to show.
    const Step steps[] = {
        {"Next entry", 1, true, "(stepped to)"},
        {"Previous entry", 0, false, "(stepped to)"},
        {"Next entry", 1, true, "(stepped to)"},
        {"Back to the clock", 0, false, "(on show)"},
    };
    for (const Step& s : steps) {
        const std::size_t from = host->events().size();
        const ProcessResult pressed = screenReader({"press", s.button});
        ASSERT_EQ(pressed.exitStatus, 0) << s.button << ": " << pressed.standardError;
        // The request stays 1 while the entry changes, because a step redraws from the timeline
        // that is already there.
        ASSERT_TRUE(nextEvent("windowDrawn", {{"request", 1}, {"entry", s.entry}}, from))
            << s.button << ": " << host->standardError();
        tree = read();
        // Comparing two booleans checks both directions: the text must be there for a stale entry
        // and gone for a fresh one.
        EXPECT_EQ(pictureName(tree).find("Last: Route running") != std::string::npos, s.stale)
            << s.button << ": " << pictureName(tree);
        EXPECT_NE(entriesText(tree).find(s.marked), std::string::npos)
            << s.button << ": " << entriesText(tree);
        // The std::string makes this compare text; two const char pointers would be compared by
        // address.
        EXPECT_EQ(enabled(tree, "Back to the clock"), s.marked == std::string("(stepped to)"))
            << s.button;
        if (s.entry == 1) {
            // A tap answers from the entry on show in the window, not the clock's.
            const ProcessResult activated = screenReader({"activate", "Small home-screen widget"});
            ASSERT_EQ(activated.exitStatus, 0) << activated.standardError;
            // `from` still dates from before the button was pressed, which works because pressing
            // it is not expected to produce a tap.
            const std::optional<json> tap = nextEvent("tap", {{"family", "systemSmall"}}, from);
            ASSERT_TRUE(tap);
            EXPECT_EQ((*tap)["entry"], 1) << s.button;
        }
    }
    // Counted over the whole run, so the four steps together may not have added a request to the
    // first one.
    EXPECT_EQ(host->eventsNamed("requestSent").size(), 1u)
        << "stepping shows the pictures the timeline brought, and asks nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ScreenReaderWindow,
    ::testing::Values(DisplayCase{"X11", DisplayServer::x11, 1},
                      DisplayCase{"Wayland", DisplayServer::wayland, 1},
                      DisplayCase{"WaylandAtScale2", DisplayServer::wayland, 2}),
    [](const ::testing::TestParamInfo<DisplayCase>& param) { return param.param.name; });

/// Keys go to the window through X's test extension, as a keyboard's do.
class KeyboardWindow : public AccessibleWindow {
  protected:
    void SetUp() override { setUpOn(DisplayCase{"X11", DisplayServer::x11, 1}); }

    // No window is named, so the key goes to whichever window has the X focus; a test has to focus
    // its window first. Modifiers that are held down are released for the duration of the key.
    void press(const std::string& key) {
        const ProcessResult pressed =
            testing_support::runProcess({programPath("xdotool"), "key", "--clearmodifiers", key});
        ASSERT_EQ(pressed.exitStatus, 0) << pressed.standardError;
    }

    /// What has the focus, as the reader sees it; null when nothing.
    json focused() const {
        const ProcessResult read = screenReader({"focused"});
        // A failed read and unreadable output both become null, so a moment without focus is an
        // ordinary result and not a test failure.
        if (read.exitStatus != 0) return nullptr;
        const json node = json::parse(read.standardOutput, nullptr, false);
        return node.is_discarded() ? json(nullptr) : node;
    }

    /// Presses `key` until `holds` for the focused node, at most `presses` times; the nodes
    /// that had the focus on the way, the last one the one that held.
    std::vector<json> pressUntil(const std::string& key,
                                 const std::function<bool(const json&)>& holds, int presses) {
        // The key is pressed before the first look, so a node that already has the focus does not
        // count. The last node satisfies `holds` only if the presses sufficed, and the list is
        // empty when the first press fails; callers check both.
        std::vector<json> visited;
        for (int i = 0; i < presses; ++i) {
            press(key);
            if (HasFatalFailure()) break;
            visited.push_back(focused());
            if (!visited.back().is_null() && holds(visited.back())) break;
        }
        return visited;
    }
};

bool isPicture(const json& node, const std::string& widget) {
    return node["role"] == "image" && startsWith(node["description"], widget);
}

bool isLink(const json& node, const std::string& widget, const std::string& name) {
    // The parent's description is compared as well, since a link's name alone does not say which
    // widget it belongs to.
    return node["role"] == "push button" && node["name"] == name &&
           startsWith(node["parentDescription"], widget);
}

TEST_F(KeyboardWindow, TabReachesThePicturesAndTheirLinksAndEnterOrSpaceOpensThem) {
    const fs::path opened = installHandler();
    ASSERT_EQ(writeSnapshot(runningRoute(), environment()), std::nullopt);
    startOnDisplay({"--family", "systemSmall,systemMedium"});
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    // frameOf does not wait, so it is asked after the first drawing has been reported.
    const std::optional<ScreenFrame> medium = frameOf("systemMedium");
    ASSERT_TRUE(medium);
    ASSERT_FALSE(windowId().empty());
    // Keys follow the X focus, and --sync holds xdotool back until the window has it, so the first
    // Tab is not lost.
    const ProcessResult focusedWindow =
        testing_support::runProcess({programPath("xdotool"), "windowfocus", "--sync", windowId()});
    ASSERT_EQ(focusedWindow.exitStatus, 0) << focusedWindow.standardError;

    // The ring the focus draws: a few points outside the picture, where the page shows otherwise.
    const auto ringPixel = [&]() -> std::optional<testing_support::Rgba> {
        const std::optional<testing_support::XwdImage> shot = screenshot();
        if (!shot) return std::nullopt;
        // The point lies left of the picture at half its height. With the frame at x = 20, y = 40,
        // height 158 and scale 1, it is pixel (15, 119).
        const auto [x, y] = medium->pixelOf(-4.5, medium->height / 2);
        return shot->pixel(x, y);
    };
    // The three bytes are 53, 132 and 228, divided by 255 to give channels from 0 to 1.
    const testing_support::Rgba kRing =
        testing_support::opaque(0x35 / 255.0, 0x84 / 255.0, 0xe4 / 255.0);
    const std::optional<testing_support::Rgba> unfocused = ringPixel();
    ASSERT_TRUE(unfocused);
    // Without this look beforehand, a page that already had the ring's colour there would pass the
    // later check with no ring drawn.
    EXPECT_FALSE(unfocused->near(kRing, 24)) << unfocused->describe();

    // Tab order: the small picture, the medium picture, then its links.
    std::vector<json> visited = pressUntil(
        "Tab", [](const json& n) { return isPicture(n, "Medium home-screen widget"); }, 12);
    ASSERT_FALSE(visited.empty());
    ASSERT_TRUE(isPicture(visited.back(), "Medium home-screen widget")) << json(visited).dump();
    // The index below subtracts two from an unsigned size and would wrap around with a single
    // node.
    ASSERT_GE(visited.size(), 2u);
    EXPECT_TRUE(isPicture(visited[visited.size() - 2], "Small home-screen widget"))
        << json(visited).dump();
    std::optional<testing_support::Rgba> ring;
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // The ring can be drawn later than the focus is reported, so screenshots are repeated until
    // the colour matches, none can be taken, or the time is up.
    do {
        ring = ringPixel();
    } while (ring && !ring->near(kRing, 24) && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->near(kRing, 24))
        << "the focus ring beside the focused picture: " << ring->describe();

    struct Step {
        const char* key;
        const char* widget;
        const char* link;
        const char* activateWith;
        const char* family;
        const char* url;
    };
    // The focus starts on the medium picture. One Tab reaches Map and the next Routes; shift+Tab
    // then passes Map and the medium picture before the small one, three presses out of the six
    // allowed.
    const Step steps[] = {
        {"Tab", "Medium home-screen widget", "Map", "Return", "systemMedium", "quellin://map"},
        {"Tab", "Medium home-screen widget", "Routes", "space", "systemMedium", "quellin://routes"},
        {"shift+Tab", "Small home-screen widget", nullptr, "Return", "systemSmall",
         "quellin://routes"},
    };
    std::string urls;
    for (const Step& s : steps) {
        const std::string what = std::string(s.widget) + ", " + (s.link ? s.link : "the picture") +
                                 " by " + s.activateWith;
        const auto reached = [&](const json& n) {
            return s.link ? isLink(n, s.widget, s.link) : isPicture(n, s.widget);
        };
        visited = pressUntil(s.key, reached, 6);
        ASSERT_FALSE(visited.empty()) << what;
        ASSERT_TRUE(reached(visited.back())) << what << ": " << json(visited).dump();
        // Taken once the focus has arrived and just before the activating key, so the tap found
        // below comes from that key.
        const std::size_t from = host->events().size();
        press(s.activateWith);
        const std::optional<json> tap = nextEvent("tap", {{"family", s.family}}, from);
        ASSERT_TRUE(tap) << what << ": " << host->standardError();
        EXPECT_EQ((*tap)["url"], s.url) << what;
        const std::optional<json> link = nextEvent("linkOpened", {{"url", s.url}}, from);
        ASSERT_TRUE(link) << what;
        EXPECT_EQ((*link)["outcome"], "opened") << what;
        urls += std::string(s.url) + "\n";
        EXPECT_EQ(handledUntil(opened, urls), urls) << what << ": what the handler was given";
    }
}

}  // namespace
}  // namespace window_tests
