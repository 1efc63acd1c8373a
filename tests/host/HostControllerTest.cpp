// The host's controller on a real main loop with a rigged extension: what a surface reads from
// its state (timeline, entry on show, next reload, budget, last failure), a settings change
// that asks for other pictures outside the budget, and a tap answered by the extension.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/HostController.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/RiggedBundle.hpp"
#include "support/SandboxSupport.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using contract::ColorScheme;
using contract::WidgetFamily;
using host::HostController;
using host::HostEvent;
using host::HostState;
using namespace std::chrono_literals;
using testing_support::runMainLoopUntil;

/// Records what a surface is told.
struct RecordingSurface : host::HostObserver {
    // Kept in the order they were told. The surface belongs to the fixture and the controller to
    // the test body, so the controller is gone before the list it reports to.
    std::vector<HostEvent> events;
    // Doubles as the tests' signal that the first answer is on show. It only grows, so it can't be
    // used to wait for a second answer.
    int pictureChanges = 0;
    int stateChanges = 0;
    void hostEvent(const HostEvent& event) override { events.push_back(event); }
    void picturesChanged(const HostState&) override { ++pictureChanges; }
    void stateChanged(const HostState&) override { ++stateChanges; }
    /// The requests the controller sent, oldest first: how it runs the extension.
    [[nodiscard]] std::vector<host::events::RequestSent> requestsSent() const {
        // Returns copies, so a test can go on reading them while later events make the event list
        // grow.
        std::vector<host::events::RequestSent> sent;
        for (const HostEvent& event : events) {
            if (const auto* request = event.as<host::events::RequestSent>())
                sent.push_back(*request);
        }
        return sent;
    }
    // Both the name and the request number have to match, so a test can wait for the outcome of
    // one request whatever the earlier ones left in the list.
    [[nodiscard]] bool told(const std::string& name, int request) const {
        return std::any_of(events.begin(), events.end(), [&](const HostEvent& event) {
            return event.name() == name && host::requestOfEvent(event.body) == request;
        });
    }
};

class HostControllerTest : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;
    // The tests write the snapshot file under this same data folder. Declared after the scratch
    // folder, whose path it reads, and set before a test makes its controller.
    testing_support::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME",
                                                        (scratch.path() / "data").string()};
    testing_support::RiggedBundle bundle{scratch.path() / "QuellinWidgets.appex"};
    RecordingSurface surface;

    // Skipping here keeps the test body from running, so the sandbox kind that startController
    // takes without a check has a value by then.
    void SetUp() override {
        if (!testing_support::sandboxHere().kind)
            GTEST_SKIP() << testing_support::sandboxHere().problem;
    }

    std::unique_ptr<HostController> startController(std::optional<int> budget) {
        host::HostConfiguration configuration;
        configuration.sandbox = *testing_support::sandboxHere().kind;
        configuration.extension = *host::locateExtension(bundle.folder(), {}).bundle;
        // The clock starts at a fixed date, the same 787'500'000 that the tests write into their
        // snapshot documents, so the results don't hang on the day they run.
        configuration.clock = host::Clock::timeLapse(foundation::Date{787'500'000}, 1,
                                                     std::chrono::system_clock::now());
        configuration.budget = budget;
        configuration.pictures.families = {WidgetFamily::systemSmall, WidgetFamily::systemMedium};
        configuration.scratchParent = scratch.path();
        auto controller = std::make_unique<HostController>(configuration);
        // Added before the start, so that the surface also hears of request 1, which the tests
        // count among the requests sent.
        controller->addObserver(surface);
        // An ASSERT would not compile here, since it returns without a value and this function has
        // to return the controller.
        EXPECT_TRUE(controller->start());
        return controller;
    }
};

TEST_F(HostControllerTest, TheStateTellsASurfaceWhatIsOnShowAndWhatComesNext) {
    // In place before the controller starts: replacing the snapshot while it runs brings a further
    // request, which would upset the budget and the request numbers checked below.
    testing_support::replaceFileAtomically(bundle.snapshotFile(scratch.path() / "data"),
                                           testing_support::snapshotDocument(787'500'000, 0.5));
    const auto controller = startController(72);
    // Request 1 is already under way when the start returns, before the main loop has run; its
    // answer needs the loop.
    EXPECT_EQ(controller->state().runningRequest, 1);
    ASSERT_TRUE(runMainLoopUntil([&] { return surface.pictureChanges > 0; }, 10s));
    const HostState& state = controller->state();
    ASSERT_TRUE(state.timeline);
    EXPECT_EQ(state.timeline->entries.size(), 2u) << "the fresh entry and the stale one";
    EXPECT_EQ(state.entryOnShow, 0u);
    // Families and schemes are looked up together. Medium was in the configuration's list; the
    // inline family was not, so the same lookup gives null for it below.
    const contract::AnsweredPicture* picture =
        state.pictureOnShow(WidgetFamily::systemMedium, ColorScheme::light);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(fs::exists(picture->file));
    EXPECT_EQ(picture->accessibilityLabel, "Rigged, Spoofing");
    EXPECT_EQ(state.pictureOnShow(WidgetFamily::accessoryInline, ColorScheme::light), nullptr)
        << "not asked for";
    ASSERT_TRUE(state.nextReload);
    EXPECT_EQ(state.nextReload->reason, host::RequestReason::policy);
    // The extension is asked at the clock's time to the millisecond.
    EXPECT_NEAR(state.nextReload->at.timeIntervalSince(state.timeline->askedAt), 900, 0.001);
    EXPECT_EQ(state.budgetLimit, 72);
    // The first request counts against the budget: 72 less 1.
    EXPECT_EQ(state.budgetLeft, 71);
    EXPECT_FALSE(state.runningRequest);
    EXPECT_FALSE(state.lastFailure);
    EXPECT_GT(surface.stateChanges, 0);
}

TEST_F(HostControllerTest, TheLastFailureStaysInTheStateWithTheLastPictures) {
    // The first answer has to be on show before the extension is made to fail, since the test is
    // about what remains of it.
    const auto controller = startController(72);
    ASSERT_TRUE(runMainLoopUntil([&] { return surface.pictureChanges > 0; }, 10s));
    // Rigged before the snapshot is replaced, because the replacement is what sets off request 2,
    // and that run has to find the failing mode.
    bundle.rig({{"mode", "exit"}, {"exitStatus", 3}});
    testing_support::replaceFileAtomically(bundle.snapshotFile(scratch.path() / "data"),
                                           testing_support::snapshotDocument(787'500'000, 1));
    ASSERT_TRUE(runMainLoopUntil([&] { return controller->state().lastFailure.has_value(); }, 10s));
    const host::FailureReport& failure = *controller->state().lastFailure;
    EXPECT_EQ(failure.request, 2);
    EXPECT_EQ(failure.reason, host::events::FailureReason::exitStatus);
    // The status comes from the rigged value 3, and the text after it is what the extension says
    // about its failure.
    EXPECT_EQ(failure.detail, "exited with status 3: rigged extension: failing on purpose");
    EXPECT_EQ(controller->state().timeline->request, 1) << "the last good answer stays on show";
    EXPECT_EQ(controller->state().nextReload->reason, host::RequestReason::retry);
}

TEST_F(HostControllerTest, ASettingsChangeAsksForOtherPicturesOutsideTheBudget) {
    // A budget of 1 is used up by the first request, so request 2 can only go out if a settings
    // change isn't held to the budget.
    const auto controller = startController(1);
    ASSERT_TRUE(runMainLoopUntil([&] { return surface.pictureChanges > 0; }, 10s));
    EXPECT_EQ(controller->state().budgetLeft, 0);
    // A copy of the current settings with three fields changed. The families stay as they were, so
    // the small family is still asked for, now in dark only.
    contract::PictureSettings dark = controller->state().settings;
    dark.schemes = {ColorScheme::dark};
    dark.renderingMode = contract::RenderingMode::accented;
    dark.redacted = true;
    controller->changeSettings(dark);
    // Waits for request 2 by its number, as the count of picture changes is above zero since
    // request 1.
    ASSERT_TRUE(runMainLoopUntil([&] { return surface.told("entryShown", 2); }, 10s))
        << "sent though the budget is spent";
    EXPECT_NE(controller->state().pictureOnShow(WidgetFamily::systemSmall, ColorScheme::dark),
              nullptr);
    EXPECT_EQ(controller->state().pictureOnShow(WidgetFamily::systemSmall, ColorScheme::light),
              nullptr)
        << "no longer asked for";
    const std::vector<host::events::RequestSent> sent = surface.requestsSent();
    // Stops the test here unless both requests are there, since the lines below read the second
    // one by its index.
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<std::string>& arguments = sent[1].commandLine;
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--redacted"), arguments.end());
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "accented"), arguments.end());
    EXPECT_EQ(sent[1].reason, host::RequestReason::settings);

    controller->changeSettings(dark);  // the same settings again: nothing to ask
    // A request that must not come gives nothing to wait for, so the loop runs for a fixed 100 ms;
    // if one were sent it would have number 3.
    testing_support::runMainLoopFor(100ms);
    EXPECT_FALSE(surface.told("requestSent", 3));
}

TEST_F(HostControllerTest, ATapIsAnsweredFromThePictureOnShowWithoutAProcess) {
    const auto controller = startController(72);
    std::optional<std::string> url;
    bool answered = false;
    // The main loop hasn't run since the start, so no picture can be on show. The callback must be
    // called before tap returns, as the flag is read straight after.
    controller->tap(WidgetFamily::systemMedium, ColorScheme::light, {300, 140},
                    [&](std::optional<std::string> opened) {
                        answered = true;
                        url = opened;
                    });
    EXPECT_TRUE(answered) << "nothing on show yet: answered at once, with nothing";
    EXPECT_FALSE(url);
    ASSERT_TRUE(runMainLoopUntil([&] { return surface.pictureChanges > 0; }, 10s));
    // Counted once the first answer is in and compared after all the taps. The extension is then
    // rigged to crash, so an answer in the cases below can only come from the pictures already
    // there.
    const std::size_t runs = surface.requestsSent().size();
    // The rigged pictures are a link to the map on their left half and open the routes elsewhere.
    bundle.rig({{"mode", "crash"}});

    struct Case {
        const char* name;
        WidgetFamily family;
        contract::Point point;
        std::optional<std::string> url;
    };
    // At the same height of 80, x = 100 lies on the link and x = 300 beside it. The point (-5, 80)
    // is outside the widget, while (1, 1) is within its bounds but cut away by the rounded corner.
    // Both give no URL, unlike a tap beside the link.
    const Case cases[] = {
        {"on the link", WidgetFamily::systemMedium, {100, 80}, "quellin://map"},
        {"beside the link", WidgetFamily::systemMedium, {300, 80}, "quellin://routes"},
        {"the small family's link", WidgetFamily::systemSmall, {20, 80}, "quellin://map"},
        {"off the widget", WidgetFamily::systemMedium, {-5, 80}, std::nullopt},
        {"in a rounded corner", WidgetFamily::systemMedium, {1, 1}, std::nullopt},
        {"a family not on show", WidgetFamily::accessoryInline, {10, 10}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Reset for every case, so a callback that is not called can't pass on the flag and the
        // URL left by the case before.
        answered = false;
        controller->tap(c.family, ColorScheme::light, c.point,
                        [&](std::optional<std::string> opened) {
                            answered = true;
                            url = opened;
                        });
        EXPECT_TRUE(answered) << c.name << ": answered at once";
        EXPECT_EQ(url, c.url) << c.name;
    }
    EXPECT_EQ(surface.requestsSent().size(), runs) << "no process for a tap";
    // The taps are told to the surface as events too, so the latest event is one of them, and it
    // names the entry on show by its index.
    const HostEvent& told = surface.events.back();
    ASSERT_NE(told.as<host::events::Tap>(), nullptr) << told.jsonLine();
    EXPECT_EQ(told.as<host::events::Tap>()->entry, 0u);
}

}  // namespace
