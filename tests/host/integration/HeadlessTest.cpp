// The headless surface and what the host tells, with the real quellin-host and a rigged
// extension: pictures on show are replaced so that a reader never sees part of one, the host
// finds a container that appears after it started, says why the widget shows the empty
// snapshot for every reason the extension gives, works without an app group, and removes what a
// killed host left but never what a running host holds.

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/HeldLock.hpp"
#include "support/HostRunFixture.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::HostRunFixture;
using testing_support::PngImage;
using testing_support::redOf;
using namespace std::chrono_literals;

// Drives the real host against a rigged extension and judges it by three things: the events it
// tells, the picture files under `out`, and the extension's log of its runs. Requests are numbered
// from 1 for the start, so a test that writes the snapshot and waits in turn can name the exact
// reload it means. The rigged pictures carry the snapshot's progress in red, which tells which
// snapshot is on show. The extension reads its rig at each run, so a rig has to be in place before
// the start or the write that leads to the request.
class Headless : public HostRunFixture {};

TEST_F(Headless, AReaderNeverSeesAHalfWrittenPicture) {
    writeSnapshot(0);
    const auto host = startHost(1, {"--scale", "3"});
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, broken{0};
    std::thread reader([&] {
        while (!done) {
            // A missing file would be as wrong as a broken one: once shown, a picture stays.
            if (!PngImage::read(out / "systemMedium-dark.png")) ++broken;
            ++reads;
        }
    });
    for (int i = 1; i <= 8; ++i) {
        writeSnapshot(i / 8.0, i);
        const auto shown = host->waitFor("entryShown", {{"request", i + 1}}, kWait);
        if (!shown) break;
    }
    done = true;
    reader.join();
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    EXPECT_GE(reads, 8) << "about one read for each replacement at least";
    EXPECT_EQ(shownColour("systemMedium", "dark").red, redOf(1.0));
    for (const auto& entry : fs::directory_iterator(out)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("."))
            << "left behind: " << entry.path();
    }
}

TEST_F(Headless, PicturesOnShowAreAsReadableAsTheUmaskAllows) {
    // --out is for other readers (a status bar, a desktop widget engine), which read what the
    // user's umask lets them, as with any program's files.
    struct Case {
        mode_t umask;
        fs::perms expected;
    };
    using enum fs::perms;
    const Case cases[] = {{022, owner_read | owner_write | group_read | others_read},
                          {077, owner_read | owner_write}};
    writeSnapshot(0);
    for (const Case& c : cases) {
        const mode_t previous = ::umask(c.umask);
        const auto host = startHost(1);
        ::umask(previous);
        ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
        EXPECT_EQ(fs::status(out / "systemSmall-light.png").permissions(), c.expected)
            << std::oct << "umask " << c.umask;
    }
}

TEST_F(Headless, PicturesLeftByAnEarlierRunAreNotShownAsCurrent) {
    scratch.write("out/systemSmall-light.png", "an old picture");
    scratch.write("out/notes.txt", "the user's own file");
    // The hanging extension never answers, so no new picture can take the old one's name. When the
    // request has been sent, a missing file therefore means that the host removed it, and had done
    // so by then.
    bundle.rig({{"mode", "hang"}});
    const auto host = startHost(1);
    ASSERT_TRUE(host->waitFor("requestSent", {{"request", 1}}, kWait)) << host->standardError();
    EXPECT_FALSE(fs::exists(out / "systemSmall-light.png"));
    EXPECT_TRUE(fs::exists(out / "notes.txt")) << "only the host's own pictures are removed";
}

std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(Headless, WhatAKilledHostLeftGoesWithTheNextRunButARunningHostKeepsItsOwn) {
    writeSnapshot(0);
    {
        const auto killed = startHost(1);
        ASSERT_TRUE(killed->waitFor("entryShown", {{"request", 1}}, kWait))
            << killed->standardError();
        EXPECT_EQ(killed->stop(SIGKILL), 128 + SIGKILL);
    }
    const std::vector<fs::path> leftBehind = entriesOf(temporary);
    ASSERT_EQ(leftBehind.size(), 1u) << "a killed host cannot remove its scratch folder";
    // Pictures it was replacing in --out when it was killed, of families this run shows and of
    // others; one that a writer still holds; and a file that is none of the host's.
    scratch.write("out/.systemSmall-light.png.Ab12Cd", "half a picture");
    scratch.write("out/.accessoryInline-dark.png.Zz00Yy", "half a picture");
    const fs::path held = scratch.write("out/.systemMedium-dark.png.Hd12Lv", "half a picture");
    const fs::path notes = scratch.write("out/.notes.txt.Ab12Cd", "the user's own");
    const testing_support::HeldLock liveWriter(held);

    const auto next = startHost(1);
    ASSERT_TRUE(next->waitFor("entryShown", {{"request", 1}}, kWait)) << next->standardError();
    const std::vector<fs::path> nowThere = entriesOf(temporary);
    ASSERT_EQ(nowThere.size(), 1u);
    EXPECT_NE(nowThere.front(), leftBehind.front()) << "the killed host's folder is gone";
    EXPECT_FALSE(fs::exists(out / ".systemSmall-light.png.Ab12Cd"));
    EXPECT_FALSE(fs::exists(out / ".accessoryInline-dark.png.Zz00Yy"));
    EXPECT_TRUE(fs::exists(held)) << "a live writer's file stays";
    EXPECT_TRUE(fs::exists(notes)) << "only the host's own temporary files go";

    // A host that starts beside this one, in the same temporary folder, leaves its folder be.
    const auto beside = std::make_unique<testing_support::RunningHost>(
        std::vector<std::string>{"run", "--out", (scratch.path() / "out-beside").string(),
                                 "--extension", bundle.folder().string(), "--start", kStart,
                                 "--family", "systemSmall", "--scale", "1"},
        environment());
    ASSERT_TRUE(beside->waitFor("entryShown", {{"request", 1}}, kWait)) << beside->standardError();
    EXPECT_EQ(entriesOf(temporary).size(), 2u);
    EXPECT_TRUE(fs::exists(nowThere.front())) << "a running host's folder stays";
    writeSnapshot(0.5, 1);
    EXPECT_TRUE(next->waitFor("entryShown", {{"request", 2}}, kWait))
        << "the first host goes on working\n"
        << next->standardError();

    EXPECT_EQ(beside->stop(SIGTERM), 0);
    EXPECT_EQ(next->stop(SIGTERM), 0);
    EXPECT_TRUE(entriesOf(temporary).empty()) << "hosts that end remove their own folders";
}

TEST_F(Headless, AContainerThatAppearsLaterIsWatched) {
    // The case depends on the data folder being absent when the host starts. Were it already
    // there, the test would pass without showing that the host notices new folders.
    ASSERT_FALSE(fs::exists(dataHome));
    const auto host = startHost(1);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
    // With no snapshot file the rigged extension keeps its built-in progress of 0, which gives red
    // 0. The later write of 1.0 gives 255, so the two states cannot be confused.
    EXPECT_EQ(shownColour().red, 0) << "the empty snapshot";
    writeSnapshot(1.0);  // makes the folders, then renames the file in
    const auto change = host->waitFor("fileChanged", json::object(), kWait);
    ASSERT_TRUE(change);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 2}}, kWait));
    EXPECT_EQ(shownColour().red, 255);
}

TEST_F(Headless, TellsWhyTheWidgetShowsTheEmptySnapshot) {
    const json problems[] = {
        {{"reason", "notJSON"}, {"message", "not valid JSON at byte 12"}, {"byte", 12}},
        {{"reason", "missingMember"},
         {"message", "the member \"status\" is missing"},
         {"member", "status"}},
        {{"reason", "nullMember"}, {"message", "the member \"mode\" is null"}, {"member", "mode"}},
        {{"reason", "wrongType"},
         {"message", "\"progress\" is a text, not a number"},
         {"member", "progress"},
         {"expected", "number"}},
        {{"reason", "tooLarge"}, {"message", "20000 bytes, more than 16384"}, {"size", 20000}},
        {{"reason", "notRegularFile"}, {"message", "not a regular file"}},
        {{"reason", "notAnObject"}, {"message", "not a JSON object"}},
        {{"reason", "noAppGroup"}, {"message", "no app group"}},
        {{"reason", "noContainer"}, {"message", "no container"}},
    };
    writeSnapshot(0.5);
    const auto host = startHost(1);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait)) << host->standardError();
    int request = 1;
    for (const json& problem : problems) {
        bundle.rig({{"snapshotProblem", problem}});
        writeSnapshot(0.5, ++request);
        const auto told = host->waitFor("snapshotProblem", {{"request", request}}, kWait);
        ASSERT_TRUE(told) << problem["reason"];
        EXPECT_TRUE(testing_support::includes(*told, problem)) << told->dump();
        ASSERT_TRUE(host->waitFor("entryShown", {{"request", request}}, kWait));
    }
    // No file is no fault: nothing to tell.
    bundle.rig({{"snapshotProblem", {{"reason", "noFile"}, {"message", "no snapshot file"}}}});
    writeSnapshot(0.5, ++request);
    ASSERT_TRUE(host->waitFor("entryShown", {{"request", request}}, kWait));
    EXPECT_FALSE(host->waitFor("snapshotProblem", {{"request", request}}, 200ms));
}

TEST_F(Headless, WithoutAnAppGroupTheHostShowsTheWidgetAndSaysSo) {
    const testing_support::RiggedBundle ungrouped(scratch.path() / "Ungrouped.appex", "");
    const auto host = std::make_unique<testing_support::RunningHost>(
        std::vector<std::string>{"run", "--out", out.string(), "--extension",
                                 ungrouped.folder().string()},
        environment());
    const auto start = host->waitFor("start", json::object(), kWait);
    ASSERT_TRUE(start) << host->standardError();
    EXPECT_TRUE((*start)["appGroup"].is_null());
    EXPECT_TRUE((*start)["snapshotFile"].is_null());
    const auto problem = host->waitFor("snapshotProblem", {{"reason", "noAppGroup"}}, kWait);
    EXPECT_TRUE(problem);
    EXPECT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait));
    EXPECT_GE(shownColour().alpha, 0) << "a picture is on show";
}

TEST_F(Headless, TheAppGroupIsFoundThroughALinkToTheLauncherAndByTheStoresRule) {
    // As an installation puts the launcher on bin/: a link in another folder.
    fs::create_directories(scratch.path() / "bin");
    const fs::path link = scratch.path() / "bin" / "quellin-widgets";
    fs::create_symlink(bundle.launcher(), link);
    const testing_support::RiggedBundle unexpanded(scratch.path() / "Unexpanded.appex",
                                                   "group.$(APP_GROUP)");
    const testing_support::RiggedBundle noPrefix(scratch.path() / "NoPrefix.appex",
                                                 "com.quellin.route");
    struct Case {
        const char* name;
        fs::path extension;
        json appGroup;
    };
    const Case cases[] = {
        {"a link to the launcher", link, testing_support::RiggedBundle::kAppGroup},
        {"an unexpanded build variable", unexpanded.folder(), nullptr},
        {"a group without the group. prefix", noPrefix.folder(), nullptr}};
    for (const Case& c : cases) {
        const auto host = std::make_unique<testing_support::RunningHost>(
            std::vector<std::string>{"run", "--out", out.string(), "--extension",
                                     c.extension.string()},
            environment());
        const auto start = host->waitFor("start", json::object(), kWait);
        ASSERT_TRUE(start) << c.name << ": " << host->standardError();
        EXPECT_EQ((*start)["appGroup"], c.appGroup) << c.name;
        if (c.appGroup.is_null()) {
            EXPECT_TRUE((*start)["snapshotFile"].is_null()) << c.name;
        } else {
            EXPECT_EQ((*start)["snapshotFile"], snapshotFile().string())
                << c.name << ": the file the store reads";
        }
    }
}

TEST_F(Headless, TheTextSizeAndLayoutDirectionReachTheExtension) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> passedOn;
        std::vector<std::string> notPassed;
    };
    const Case cases[] = {
        {"the largest size, mirrored",
         {"--text-size", "accessibility5", "--layout-direction", "rightToLeft"},
         {"--text-size", "accessibility5", "--layout-direction", "rightToLeft"},
         {}},
        {"the defaults", {}, {}, {"--text-size", "--layout-direction"}},
    };
    for (const Case& c : cases) {
        const auto host = startHost(1, c.options);
        ASSERT_TRUE(host->waitFor("entryShown", {{"request", 1}}, kWait))
            << c.name << ": " << host->standardError();
        const std::vector<std::string> arguments =
            host->eventsNamed("requestSent").at(0).at("arguments").get<std::vector<std::string>>();
        const auto found =
            std::search(arguments.begin(), arguments.end(), c.passedOn.begin(), c.passedOn.end());
        std::string shown;
        for (const std::string& argument : arguments) shown += argument + " ";
        EXPECT_NE(found, arguments.end()) << c.name << ": " << shown;
        for (const std::string& option : c.notPassed) {
            EXPECT_EQ(std::find(arguments.begin(), arguments.end(), option), arguments.end())
                << c.name << ": " << option;
        }
        EXPECT_EQ(host->stop(SIGTERM), 0) << c.name;
    }
}

}  // namespace
