// The real `quellin-host window` on the virtual X display with answers meant to stop it: the
// pictures of the entry to come swapped after the host checked them (for a link to the decoy
// key, a FIFO, a sparse file, a bomb and a picture full of compressed text), and answers with
// links by the thousand, a FIFO for a picture, frames far outside the widget or compressed text
// in every picture. The window keeps drawing the pictures it checked (or the last good ones),
// never waits on a picture, and ends promptly on SIGTERM.

#include "display/RunningWindow.hpp"
#include "display/VirtualDesktop.hpp"
#include "support/PictureSwaps.hpp"
#include "support/RiggedBundle.hpp"
#include "support/UnsandboxedRequests.hpp"

namespace window_tests {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::opaque;
using testing_support::PictureSwap;
using testing_support::Rgba;
using namespace std::chrono_literals;

const std::vector<std::string> kFamilies{"systemSmall", "systemMedium", "accessoryInline",
                                         "accessoryCircular", "accessoryRectangular"};

class WindowHostileAnswers : public RunningWindow {
  protected:
    testing_support::RiggedBundle bundle{scratch.path() / "Rigged.appex"};
    fs::path decoy = scratch.write("home/.ssh/id_rsa", "decoy key, never to be shown\n");

    void SetUp() override {
        RunningWindow::SetUp();
        extension = bundle.folder();
    }

    /// The app reports `progress`, `secondsAfterStart` after the clock's start.
    void writeSnapshot(double progress, double secondsAfterStart) const {
        testing_support::replaceFileAtomically(
            bundle.snapshotFile(dataHome),
            testing_support::snapshotDocument(kStartSeconds + secondsAfterStart, progress));
    }

    /// Every family in light, at `speed` clock seconds per second, without a sandbox where the
    /// host has that choice (the rigged extension's own swaps need its rights).
    void startRigged(double speed) {
        std::vector<std::string> arguments{"--speed",
                                           std::to_string(speed),
                                           "--scheme",
                                           "light",
                                           "--family",
                                           "systemSmall,systemMedium,accessoryInline,"
                                           "accessoryCircular,accessoryRectangular"};
        const std::vector<std::string> unsandboxed =
            testing_support::unsandboxedRequests(QUELLIN_HOST_PROGRAM);
        arguments.insert(arguments.end(), unsandboxed.begin(), unsandboxed.end());
        start(arguments);
    }

    /// The colour at the centre of `family` on the screen; every channel -1 when it is not
    /// there.
    Rgba centreOf(const std::string& family) {
        const std::optional<ScreenFrame> frame = frameOf(family);
        const std::optional<testing_support::XwdImage> shot = screenshot();
        if (!frame || !shot) return {-1, -1, -1, -1};
        const auto [x, y] = frame->pixelOf(frame->width / 2, frame->height / 2);
        if (x < 0 || y < 0 || x >= shot->width() || y >= shot->height()) return {-1, -1, -1, -1};
        return shot->pixel(x, y);
    }
};

TEST_F(WindowHostileAnswers, PicturesChangedAfterTheCheckAreNeverOpened) {
    const PictureSwap swaps[] = {PictureSwap::link, PictureSwap::fifo, PictureSwap::sparse,
                                 PictureSwap::bomb, PictureSwap::textBomb};
    // The stale entry comes 120 clock seconds after the report: 4 s at 30 per second.
    writeSnapshot(0.5, 0);
    startRigged(30);
    const std::optional<json> first = waitFor("entryShown", {{"request", 1}, {"entry", 0}});
    ASSERT_TRUE(first) << host->standardError();
    const fs::path folder =
        fs::path((*first)["pictures"]["systemSmall-light"].get<std::string>()).parent_path();
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        const fs::path picture = folder / ("entry1-" + kFamilies[i] + "-light.png");
        ASSERT_EQ(testing_support::swapPicture(picture, swaps[i], decoy), std::nullopt)
            << kFamilies[i];
    }
    host->readFor(50ms);
    ASSERT_EQ(host->eventsNamed("entryShown").size(), 1u)
        << "the swaps came too late to test anything";

    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}, {"entry", 1}})) << host->standardError();
    EXPECT_TRUE(host->eventsNamed("outputFailed").empty()) << host->eventsNamed("outputFailed")[0];
    // The stale entry as the extension drew it, green at full: the bytes the host checked.
    for (const std::string& family : kFamilies) {
        const Rgba shown = centreOf(family);
        EXPECT_TRUE(shown.near(opaque(0.5, 1, 0), 3)) << family << ": " << shown.describe();
    }
    EXPECT_EQ(host->stop(SIGTERM), 0) << host->standardError();
}

TEST_F(WindowHostileAnswers, AnswersMeantToHoldTheWindowAreRefusedOrComeToNothing) {
    struct Case {
        const char* name;
        json rig;
        /// What the refusal says; nothing: drawn.
        const char* problem;
    };
    const Case cases[] = {
        {"12,000 links", {{"mode", "linkStorm"}}, "more than the 64 a widget can hold"},
        {"a FIFO for a picture",
         {{"mode", "swappedPicture"}, {"swap", "fifo"}},
         "which is not a regular file"},
        {"frames far outside the widget", {{"mode", "extremeFrames"}}, nullptr},
        {"compressed text in every picture", {{"mode", "textBomb"}}, nullptr},
    };
    writeSnapshot(0.5, 0);
    startRigged(1);
    ASSERT_TRUE(waitFor("windowDrawn", {{"request", 1}})) << host->standardError();
    int request = 1;
    double shownProgress = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++request;
        const double progress = 0.1 * request;
        bundle.rig(c.rig);
        writeSnapshot(progress, request);
        const std::optional<json> ended = host->waitFor(
            [&](const json& event) {
                return (event["event"] == "requestFailed" || event["event"] == "windowDrawn") &&
                       event["request"] == request;
            },
            kWait);
        ASSERT_TRUE(ended) << host->standardError();
        if (c.problem != nullptr) {
            EXPECT_EQ((*ended)["event"], "requestFailed") << ended->dump();
            EXPECT_NE(ended->value("problem", "").find(c.problem), std::string::npos)
                << ended->dump();
        } else {
            EXPECT_EQ((*ended)["event"], "windowDrawn") << ended->dump();
            shownProgress = progress;
        }
        const Rgba shown = centreOf("systemSmall");
        EXPECT_TRUE(shown.near(opaque(shownProgress, 0, 0), 3))
            << "the last good picture: " << shown.describe();
    }
    // Once more with compressed text, and SIGTERM as soon as the answer is in: a window whose
    // decoder inflated the texts would be busy for seconds a picture.
    ++request;
    writeSnapshot(0.9, request);
    ASSERT_TRUE(waitFor("answered", {{"request", request}})) << host->standardError();
    EXPECT_EQ(host->stop(SIGTERM), 0) << host->standardError();
    EXPECT_TRUE(host->eventsNamed("outputFailed").empty()) << host->eventsNamed("outputFailed")[0];
}

}  // namespace
}  // namespace window_tests
