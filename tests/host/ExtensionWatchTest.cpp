// The watch on the extension's code, with real files in a temporary folder and a real file
// monitor: a library or launcher replaced (renamed into place, or written anew as a linker
// writes it) is reported once it has settled, a build's several files are one report, and the
// bundle's other files are no change.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "host/ExtensionWatch.hpp"
#include "support/MainLoopRunner.hpp"
#include "support/RiggedBundle.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using host::ExtensionChange;
using host::ExtensionWatch;
using Kind = host::FileChange::Kind;
using namespace std::chrono_literals;
using testing_support::replaceFileAtomically;
using testing_support::runMainLoopFor;
using testing_support::runMainLoopUntil;

// Each watch made by the fixture settles for this long, and the fixed waits below are multiples or
// fractions of it, so the tests keep their proportions if it changes.
constexpr auto kSettling = 150ms;

class ExtensionWatchTest : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;
    // Built from the scratch path, so it has to stay declared after it: members are initialised in
    // the order of their declaration.
    fs::path bundle = scratch.path() / "QuellinWidgets.appex";
    std::vector<ExtensionChange> changes;

    void SetUp() override {
        fs::create_directories(bundle);
        // The files exist before a watch is made, so what the tests do to them replaces something
        // instead of adding it.
        for (const char* file : {"quellin-widgets", "libQuellinWidgets.so",
                                 "libQuellinWidgetsDrawing.so", "Info.plist"}) {
            std::ofstream(bundle / file) << "old";
        }
    }
    // The callback holds the fixture's address and appends to its list, so a watch must not
    // outlive the fixture; the tests keep it in a local variable.
    std::unique_ptr<ExtensionWatch> watch() {
        return std::make_unique<ExtensionWatch>(
            bundle / "quellin-widgets",
            [this](const ExtensionChange& change) { changes.push_back(change); }, kSettling);
    }
};

TEST_F(ExtensionWatchTest, AReplacedFileOfTheCodeIsOneReportOnceSettled) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> replace;
        Kind change;
    };
    const Case cases[] = {
        {"a library renamed into place, as a package upgrade does", "libQuellinWidgets.so",
         [](const fs::path& file) { replaceFileAtomically(file, "new"); }, Kind::replaced},
        {"a library written anew, as a linker does", "libQuellinWidgetsDrawing.so",
         [](const fs::path& file) {
             // Removing first gives the name a new file instead of new content in the old one. The
             // removal and the writing both fall within one settling period and must come out as
             // one report of the kind written.
             fs::remove(file);
             std::ofstream(file) << "new";
         },
         Kind::written},
        {"the launcher renamed into place", "quellin-widgets",
         [](const fs::path& file) { replaceFileAtomically(file, "new"); }, Kind::replaced},
    };
    // Each case has a watch of its own, gone at the end of the round, so nothing late from one
    // case can reach the list that the next one has cleared.
    for (const Case& c : cases) {
        changes.clear();
        const auto watcher = watch();
        c.replace(bundle / c.file);
        ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s)) << c.name;
        // The first report is in; a second one for the same replacement would arrive during these
        // 300 ms and make the count below 2.
        runMainLoopFor(2 * kSettling);
        ASSERT_EQ(changes.size(), 1u) << c.name;
        EXPECT_EQ(changes[0].files, std::set<std::string>{c.file}) << c.name;
        EXPECT_EQ(changes[0].lastChange, c.change) << c.name;
    }
}

TEST_F(ExtensionWatchTest, ABuildsSeveralFilesAreOneReport) {
    const auto watcher = watch();
    for (const char* file : {"libQuellinWidgets.so", "libQuellinWidgetsDrawing.so"}) {
        replaceFileAtomically(bundle / file, "new");
        // The pause of 50 ms is shorter than the 150 ms of settling, so each replacement comes
        // while the one before it is still unsettled.
        runMainLoopFor(kSettling / 3);
    }
    replaceFileAtomically(bundle / "quellin-widgets", "new");
    ASSERT_TRUE(runMainLoopUntil([&] { return !changes.empty(); }, 5s));
    runMainLoopFor(2 * kSettling);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].files,
              (std::set<std::string>{"libQuellinWidgets.so", "libQuellinWidgetsDrawing.so",
                                     "quellin-widgets"}));
    EXPECT_EQ(changes[0].changes, 3);
}

TEST_F(ExtensionWatchTest, TheBundlesOtherFilesAreNoChange) {
    const auto watcher = watch();
    replaceFileAtomically(bundle / "Info.plist", "new");
    std::ofstream(bundle / "notes.txt") << "hello";
    fs::create_directories(bundle / "de.lproj");
    // The name alone would pass as a shared library; only the folder it lies in rules it out.
    std::ofstream(bundle / "de.lproj" / "libInside.so") << "not in the bundle folder itself";
    // No report is expected, so there is nothing to wait for: the loop runs 450 ms, three times
    // what a wrong report would need to settle.
    runMainLoopFor(3 * kSettling);
    EXPECT_TRUE(changes.empty()) << changes.size() << " changes";
}

TEST(ExtensionCodeFiles, AreTheLauncherAndTheSharedLibraries) {
    struct Case {
        const char* name;
        bool isCode;
    };
    // A version may follow the library ending, as in .so.1.2, but not just anything after a dot:
    // .so.dpkg-new is refused, and so is .sox. The launcher has to match its whole name.
    const Case cases[] = {
        {"quellin-widgets", true},
        {"libQuellinWidgets.so", true},
        {"libOther.so.1.2", true},
        {"Info.plist", false},
        {"quellin-widgets.sh", false},
        {"libQuellinWidgets.sox", false},
        // What writers rename into place afterwards: the rename is the change.
        {".libQuellinWidgets.so.4242", false},
        {"libQuellinWidgets.so.dpkg-new", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::isExtensionCodeFile(c.name, "quellin-widgets"), c.isCode) << c.name;
    }
}

}  // namespace
