// The watch on the app group's container, with real files in a temporary folder and a real
// file monitor: a rename into place is one change, other files are no change, a burst folds
// into few reports, and a container that does not exist yet is found when it appears.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "host/ContainerWatch.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/RiggedBundle.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using host::ContainerWatch;
using host::FileChange;
using Kind = FileChange::Kind;
using namespace std::chrono_literals;
using testing_support::replaceFileAtomically;
using testing_support::runMainLoopFor;
using testing_support::runMainLoopUntil;

// Each test changes real files under a temporary folder and then runs the main loop, during which
// the watch's reports are collected in a list. Waiting until a condition holds is for reports that
// must come, with a time limit; waiting for a fixed time shows that nothing more comes. The watch
// is created before the change under test, since it reports changes and not what was already
// there.
constexpr const char* kFile = "WidgetSnapshot.json";

class ContainerWatchTest : public ::testing::Test {
  protected:
    // Must stay ahead of the container path, whose initializer reads it; members are initialized
    // in the order they are declared. The container itself is not created here, because some tests
    // need it missing.
    testing_support::TemporaryDirectory scratch;
    fs::path container = scratch.path() / "data" / "group-containers" / "group.test";
    std::vector<FileChange> changes;

    // The callback writes to the fixture's list, so the watch must not outlive the fixture. Each
    // test holds it in a local variable, which is gone before that.
    std::unique_ptr<ContainerWatch> watch(std::chrono::milliseconds window = 250ms) {
        return std::make_unique<ContainerWatch>(
            container, kFile, window,
            [this](const FileChange& change) { changes.push_back(change); });
    }
    // One report can stand for several changes. The sum gives the number of changes seen, however
    // they were split into reports.
    int foldedTotal() const {
        int total = 0;
        for (const FileChange& change : changes) total += change.folded;
        return total;
    }
};

TEST_F(ContainerWatchTest, ARenameIntoPlaceIsOneChange) {
    fs::create_directories(container);
    const auto watcher = watch();
    replaceFileAtomically(container / kFile, "{}");
    ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s));
    runMainLoopFor(400ms);  // past the window: nothing more comes
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, Kind::replaced);
    EXPECT_EQ(changes[0].folded, 1);
}

TEST_F(ContainerWatchTest, OtherFilesInTheContainerAreNoChange) {
    fs::create_directories(container);
    const auto watcher = watch();
    replaceFileAtomically(container / "Other.json", "{}");
    std::ofstream(container / "notes.txt") << "hello";
    fs::create_directory(container / "folder");
    fs::remove(container / "notes.txt");
    // Twice the default window, so a report held back until the window's end would still arrive in
    // time to be noticed.
    runMainLoopFor(500ms);
    EXPECT_TRUE(changes.empty()) << changes.size() << " changes";
}

TEST_F(ContainerWatchTest, WritingInPlaceAndRemovingAreChangesToo) {
    fs::create_directories(container);
    const auto watcher = watch(50ms);
    std::ofstream(container / kFile) << R"({"status":"written in place"})";
    ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s));
    // Creating the file and filling it may give more than one report, so only the last one is
    // checked.
    EXPECT_EQ(changes.back().kind, Kind::written);
    // Lets the 50 ms window run out before the list is cleared. A late report of the write would
    // otherwise end the next wait before the removal is seen.
    runMainLoopFor(200ms);
    changes.clear();
    fs::remove(container / kFile);
    ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s));
    EXPECT_EQ(changes.back().kind, Kind::removed);
}

TEST_F(ContainerWatchTest, ABurstFoldsIntoFewReportsAndTheLastChangeIsReported) {
    fs::create_directories(container);
    const auto watcher = watch();
    for (int i = 0; i < 20; ++i)
        replaceFileAtomically(container / kFile, "{\"n\":" + std::to_string(i) + "}");
    // Waits for the sum and not for a number of reports, since how the twenty are grouped depends
    // on timing.
    ASSERT_TRUE(runMainLoopUntil([&] { return foldedTotal() == 20; }, 5s))
        << foldedTotal() << " of 20 seen";
    runMainLoopFor(400ms);
    EXPECT_LE(changes.size(), 3u) << "the first at once, the rest folded at the window's end";
    // With 1 in the first report, the other 19 have to fit into at most two more.
    EXPECT_EQ(changes.front().folded, 1) << "the first change is reported at once";
}

TEST_F(ContainerWatchTest, AContainerThatDoesNotExistYetIsWatchedForUntilItAppears) {
    const auto watcher = watch();
    EXPECT_EQ(watcher->watchedFolder(), scratch.path()) << "the nearest existing parent";
    // Creates three levels at once, so the watch has to work its way down from the scratch folder
    // even if the deeper ones exist before it looks.
    fs::create_directories(container);
    ASSERT_TRUE(runMainLoopUntil([&] { return watcher->watchedFolder() == container; }, 5s))
        << "watching " << watcher->watchedFolder();
    EXPECT_TRUE(changes.empty()) << "an empty container is no change";
    replaceFileAtomically(container / kFile, "{}");
    ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s));
    EXPECT_EQ(changes[0].kind, Kind::replaced);
}

TEST_F(ContainerWatchTest, AContainerMovedInWithTheFileIsAChange) {
    fs::create_directories(container.parent_path());
    const auto watcher = watch();
    // Lies in the same temporary folder as the container, so the rename below is a single step.
    // The file is already inside when the container appears and no event for the file itself
    // follows, which is why the appearance has to be the report.
    const fs::path prepared = scratch.path() / "prepared";
    replaceFileAtomically(prepared / kFile, "{}");
    fs::rename(prepared, container);
    ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s));
    EXPECT_EQ(changes[0].kind, Kind::containerAppeared);
    EXPECT_EQ(watcher->watchedFolder(), container);
}

TEST_F(ContainerWatchTest, AContainerRemovedIsWatchedForAgain) {
    fs::create_directories(container);
    replaceFileAtomically(container / kFile, "{}");
    const auto watcher = watch(50ms);
    fs::remove_all(container);
    ASSERT_TRUE(runMainLoopUntil([&] { return watcher->watchedFolder() != container; }, 5s));
    EXPECT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().kind, Kind::removed);
    // Waits out the window again, so that the removal cannot be taken for the new file after the
    // list is cleared.
    runMainLoopFor(100ms);
    changes.clear();
    // Nothing in this test recreates the container, so the helper has to make the missing folders
    // as well. Folder and file then come almost together, and the kind of the report is left open.
    replaceFileAtomically(container / kFile, "{}");
    ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s));
    EXPECT_EQ(watcher->watchedFolder(), container);
}

}  // namespace
