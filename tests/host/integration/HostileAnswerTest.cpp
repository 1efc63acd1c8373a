// The real quellin-host with answers meant to make it read what it did not check: pictures and
// their folder swapped for a link, a FIFO, a sparse file or a bomb, before the host checks the
// answer (the rigged extension swaps them) and after (the test swaps them, as a process the
// extension left behind would), links by the thousand or far outside the widget, and entries by
// the thousand. Each is refused or comes to nothing: the host lives on with the last good
// pictures, nothing but the asked pictures reaches --out, the decoy key least of all, and
// nothing is left behind.

#include <signal.h>

#include <nlohmann/json.hpp>
#include <set>

#include "support/HostRunFixture.hpp"
#include "support/PictureSwaps.hpp"
#include "support/UnsandboxedRequests.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::HostRunFixture;
using testing_support::PictureSwap;
using testing_support::redOf;
using namespace std::chrono_literals;

constexpr const char* kDecoyKey =
    "-----BEGIN OPENSSH PRIVATE KEY-----\ndecoy, never to be shown\n-----END OPENSSH PRIVATE "
    "KEY-----\n";

class HostileAnswers : public HostRunFixture {
  protected:
    fs::path decoy = scratch.write("home/.ssh/id_rsa", kDecoyKey);

    /// The host on the rigged bundle at `speed`, without a sandbox where it has that choice.
    [[nodiscard]] std::unique_ptr<testing_support::RunningHost> startUnsandboxed(double speed) {
        return startHost(speed, testing_support::unsandboxedRequests(QUELLIN_HOST_PROGRAM));
    }

    /// What --out holds that is not one of the asked pictures, or holds the decoy key.
    [[nodiscard]] std::vector<std::string> strangeOutput() const {
        const std::set<std::string> asked{"systemSmall-light.png", "systemSmall-dark.png",
                                          "systemMedium-light.png", "systemMedium-dark.png"};
        std::vector<std::string> strange;
        for (const auto& item : fs::directory_iterator(out)) {
            const std::string name = item.path().filename().string();
            if (!asked.contains(name) || !item.is_regular_file() ||
                testing_support::readFile(item.path()).find("decoy") != std::string::npos) {
                strange.push_back(name);
            }
        }
        return strange;
    }

    /// The folder the request's pictures are in, from the entry it showed.
    [[nodiscard]] static fs::path pictureFolderOf(const json& shown) {
        return fs::path(shown["pictures"]["systemSmall-light"].get<std::string>()).parent_path();
    }
};

TEST_F(HostileAnswers, WhatChangedBeforeTheCheckIsRefusedAndTheLastPicturesStay) {
    struct Case {
        const char* name;
        json rig;
        /// What the refusal says; nothing: the answer is good, its links cut to the widget.
        const char* problem;
    };
    const Case cases[] = {
        {"a picture swapped for a link to the key",
         {{"mode", "swappedPicture"}, {"swap", "link"}, {"linkTarget", decoy.string()}},
         "which is not a regular file"},
        {"a picture swapped for a FIFO",
         {{"mode", "swappedPicture"}, {"swap", "fifo"}},
         "which is not a regular file"},
        {"a picture swapped for a sparse file of 64 GiB",
         {{"mode", "swappedPicture"}, {"swap", "sparse"}},
         "which is 68719476736 bytes, over the limit of 16777216"},
        {"a picture swapped for a bomb",
         {{"mode", "swappedPicture"}, {"swap", "bomb"}},
         "which is 20000 x 20000 pixels, not 158 x 158"},
        {"the folder swapped for a link to it",
         {{"mode", "swappedFolder"}},
         "was moved or replaced while the request ran"},
        {"12,000 links",
         {{"mode", "linkStorm"}},
         "has 12001 links, more than the 64 a widget can hold"},
        {"1,025 entries",
         {{"mode", "manyEntries"}, {"entries", 1025}},
         "the answer has 1025 entries, more than the 1024 a timeline may have"},
        {"frames far outside the widget", {{"mode", "extremeFrames"}}, nullptr},
    };
    writeSnapshot(0.5);
    const auto host = startUnsandboxed(1);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
    int request = 1;
    double shownProgress = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++request;
        const double progress = 0.1 * request;
        bundle.rig(c.rig);
        writeSnapshot(progress, request);
        const auto ended = host->waitFor(
            [&](const json& event) {
                return (event["event"] == "requestFailed" || event["event"] == "entryShown") &&
                       event["request"] == request;
            },
            kWait);
        ASSERT_TRUE(ended) << host->standardError();
        if (c.problem != nullptr) {
            EXPECT_EQ((*ended)["event"], "requestFailed") << ended->dump();
            EXPECT_EQ((*ended)["reason"], "badAnswer") << ended->dump();
            EXPECT_NE(ended->value("problem", "").find(c.problem), std::string::npos)
                << ended->dump();
            EXPECT_EQ((*ended)["keptPictures"], true);
        } else {
            EXPECT_EQ((*ended)["event"], "entryShown") << ended->dump();
            shownProgress = progress;
        }
        EXPECT_EQ(shownColour().red, redOf(shownProgress)) << "the last good pictures are on show";
        EXPECT_EQ(strangeOutput(), std::vector<std::string>{});
    }
    bundle.rig(json::object());
    writeSnapshot(0.75, 60);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", request + 1}}, kWait))
        << "the host lives on";
    EXPECT_EQ(shownColour().red, redOf(0.75));
    EXPECT_EQ(host->stop(SIGTERM), 0);
    EXPECT_TRUE(fs::is_empty(temporary)) << "the request folders, moved or not, are gone";
    EXPECT_EQ(testing_support::readFile(decoy), kDecoyKey);
}

TEST_F(HostileAnswers, PicturesChangedAfterTheCheckNeverReachOut) {
    struct Case {
        const char* family;
        const char* scheme;
        PictureSwap swap;
    };
    const Case cases[] = {
        {"systemSmall", "light", PictureSwap::link},
        {"systemSmall", "dark", PictureSwap::fifo},
        {"systemMedium", "light", PictureSwap::sparse},
        {"systemMedium", "dark", PictureSwap::bomb},
    };
    // The second entry, the stale one, comes 120 clock seconds after the report: 4 s at 30
    // clock seconds per second, long after the swaps.
    writeSnapshot(0.5);
    const auto host = startUnsandboxed(30);
    const auto first = host->waitFor("entryShown", {{"request", 1}, {"entry", 0}}, kWait);
    ASSERT_TRUE(first) << host->standardError();
    const fs::path folder = pictureFolderOf(*first);
    for (const Case& c : cases) {
        const fs::path picture =
            folder / ("entry1-" + std::string(c.family) + "-" + c.scheme + ".png");
        ASSERT_EQ(testing_support::swapPicture(picture, c.swap, decoy), std::nullopt) << c.family;
    }
    host->readFor(50ms);
    ASSERT_EQ(host->eventsNamed("entryShown").size(), 1u)
        << "the swaps came too late to test anything";

    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}, {"entry", 1}}, kWait));
    for (const Case& c : cases) {
        // The stale entry as the extension drew it: green at full.
        const testing_support::Rgba shown = shownColour(c.family, c.scheme);
        EXPECT_EQ(shown.red, redOf(0.5)) << c.family << "-" << c.scheme;
        EXPECT_EQ(shown.green, 255) << c.family << "-" << c.scheme;
    }
    EXPECT_TRUE(host->eventsNamed("outputFailed").empty()) << host->eventsNamed("outputFailed")[0];
    EXPECT_EQ(strangeOutput(), std::vector<std::string>{});

    writeSnapshot(0.75, 1);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait)) << "the host lives on";
    EXPECT_EQ(shownColour().red, redOf(0.75));
    EXPECT_EQ(host->stop(SIGTERM), 0);
    EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(HostileAnswers, AFolderSwappedAfterTheCheckIsNeitherReadNorRemovedThrough) {
    // The folder a link will lead to: pictures of the right names in white, and the key.
    const fs::path elsewhere = scratch.path() / "elsewhere";
    fs::create_directories(elsewhere);
    for (const char* name : {"entry1-systemSmall-light.png", "entry1-systemSmall-dark.png",
                             "entry1-systemMedium-light.png", "entry1-systemMedium-dark.png"}) {
        fs::copy_file(decoy, elsewhere / name);
    }
    writeSnapshot(0.5);
    const auto host = startUnsandboxed(30);
    const auto first = host->waitFor("entryShown", {{"request", 1}, {"entry", 0}}, kWait);
    ASSERT_TRUE(first) << host->standardError();
    const fs::path folder = pictureFolderOf(*first);
    ASSERT_EQ(testing_support::swapFolder(folder, folder.string() + "-moved", elsewhere),
              std::nullopt);
    host->readFor(50ms);
    ASSERT_EQ(host->eventsNamed("entryShown").size(), 1u)
        << "the swap came too late to test anything";

    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}, {"entry", 1}}, kWait));
    EXPECT_EQ(shownColour("systemMedium", "dark").green, 255) << "the pictures it checked";
    EXPECT_EQ(strangeOutput(), std::vector<std::string>{});
    // The next answer retires the swapped folder, and the host's end its scratch folder.
    writeSnapshot(0.75, 1);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait)) << "the host lives on";
    EXPECT_EQ(host->stop(SIGTERM), 0);
    EXPECT_TRUE(fs::is_empty(temporary)) << "the moved folder and the link are gone";
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 4)
        << "nothing removed through the link";
    EXPECT_EQ(testing_support::readFile(decoy), kDecoyKey);
}

}  // namespace
