// What a killed writer or host leaves is told from what a live one holds by the lock its maker
// keeps: a write removes the temporary files of its target that nobody holds and nothing else,
// and a maker that loses a fresh file to another run's claim makes another.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/AbandonedFiles.hpp"
#include "foundation/Data.hpp"
#include "foundation/URL.hpp"
#include "support/HeldLock.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using foundation::AbandonedKind;
using foundation::claimAbandoned;
using foundation::FileDescriptor;
using foundation::lockAsOwner;
using testing_support::HeldLock;
using testing_support::TemporaryDirectory;

// Runs temporary-file cleanup against real files, folders, links and locks in a scratch directory.
// A lock held on a file stands for a living maker, and dropping it stands for that maker's death,
// so no test needs a second process. The first test goes through an atomic write and looks at what
// is left in the folder. The other two call the lower steps directly: locking as owner, claiming
// by name through the parent folder's descriptor, and listing names by prefix. Order matters in
// all of them, since each outcome depends on who holds a lock at that moment.
TEST(AbandonedFiles, AWriteRemovesTheTemporaryFilesOfItsTargetThatNobodyHolds) {
    TemporaryDirectory folder;
    const fs::path outside = folder.write("outside/keep.txt", "the user's file");
    struct Entry {
        const char* name;
        std::string file;
        std::function<void(const fs::path&)> make;
        bool removed;
    };
    // `folder.write` is given a path relative to the folder, while the table's makers receive full
    // paths, hence the conversion.
    const auto regular = [&](const fs::path& path) {
        folder.write(fs::relative(path, folder.path()), "half a document");
    };
    // Declared outside the table because a maker fills it in: the lock has to outlive the loop
    // that makes the entries and last through the first write.
    std::unique_ptr<HeldLock> liveWriter;
    const Entry entries[] = {
        {"left by a killed writer", ".WidgetSnapshot.json.Ab12Cd", regular, true},
        {"another one", ".WidgetSnapshot.json.zz09QQ", regular, true},
        {"held by a live writer", ".WidgetSnapshot.json.Xy34Zw",
         [&](const fs::path& path) {
             // The file is made before the lock is taken, so that the lock has a file to hold.
             regular(path);
             liveWriter = std::make_unique<HeldLock>(path);
         },
         false},
        {"another target's", ".Other.json.Ab12Cd", regular, false},
        {"not a mkstemp name", ".WidgetSnapshot.json.tmp", regular, false},
        {"the target's name and more", ".WidgetSnapshot.json.Ab12Cd.bak", regular, false},
        {"a folder", ".WidgetSnapshot.json.Fo1der",
         [](const fs::path& path) { fs::create_directory(path); }, false},
        {"a link to a file elsewhere", ".WidgetSnapshot.json.L1nk00",
         [&](const fs::path& path) { fs::create_symlink(outside, path); }, false},
        {"a FIFO", ".WidgetSnapshot.json.F1f0ab",
         [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
    };
    for (const Entry& e : entries) e.make(folder.path() / e.file);

    const fs::path target = folder.path() / "WidgetSnapshot.json";
    ASSERT_TRUE(foundation::Data(std::string("{}"))
                    .write(foundation::URL::fileURL(target.string()),
                           foundation::Data::WritingOptions::atomic));
    EXPECT_EQ(testing_support::readFile(target), "{}");
    for (const Entry& e : entries) {
        // `symlink_status` looks at the entry itself. Following the link would report on the file
        // outside, and a removed target could pass for a removed link.
        EXPECT_EQ(!fs::exists(fs::symlink_status(folder.path() / e.file)), e.removed) << e.name;
    }
    EXPECT_EQ(testing_support::readFile(outside), "the user's file");

    // Once its writer is gone, the next write takes that one too.
    liveWriter.reset();
    ASSERT_TRUE(foundation::Data(std::string("{}"))
                    .write(foundation::URL::fileURL(target.string()),
                           foundation::Data::WritingOptions::atomic));
    EXPECT_FALSE(fs::exists(folder.path() / ".WidgetSnapshot.json.Xy34Zw"));
}

TEST(AbandonedFiles, OnlyWhatNoMakerHoldsIsClaimedAndAMakerKnowsWhenItLostOne) {
    TemporaryDirectory folder;
    // Claims and listings name their entries relative to this open folder, so it stays open for
    // the whole test.
    const FileDescriptor parent(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(parent);

    // A folder its maker holds is not claimed; once the maker is gone it is, once.
    fs::create_directory(folder.path() / "quellin-host-Ab12Cd");
    {
        // The maker's descriptor lives only in this block. Leaving the block ends its hold, which
        // is how the test plays the maker's death.
        const FileDescriptor maker(
            ::open((folder.path() / "quellin-host-Ab12Cd").c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_TRUE(lockAsOwner(maker.get(), folder.path() / "quellin-host-Ab12Cd"));
        EXPECT_FALSE(claimAbandoned(parent.get(), "quellin-host-Ab12Cd", AbandonedKind::folder));
    }
    // The result is kept in a variable because it holds the claim: the refusal that follows
    // depends on it still being alive.
    const auto claimed = claimAbandoned(parent.get(), "quellin-host-Ab12Cd", AbandonedKind::folder);
    ASSERT_TRUE(claimed) << "its maker is gone";
    EXPECT_FALSE(claimAbandoned(parent.get(), "quellin-host-Ab12Cd", AbandonedKind::folder))
        << "held by the first claim";
    EXPECT_FALSE(claimAbandoned(parent.get(), "quellin-host-Ab12Cd", AbandonedKind::file))
        << "a folder is not a file";

    // A maker whose fresh file another run holds, or whose name now names another file, makes
    // another.
    const fs::path fresh = folder.write(".WidgetSnapshot.json.Qw12Er", "");
    // Opened before the name is reused and kept open to the end. While it is open the removed
    // file's inode cannot be given to the new file, so the two stay distinguishable.
    const FileDescriptor made(::open(fresh.c_str(), O_RDONLY));
    {
        const HeldLock claimer(fresh);
        EXPECT_FALSE(lockAsOwner(made.get(), fresh)) << "taken by a claim";
    }
    // Removed first, because writing over the existing file could keep the same inode, and then
    // the name would still lead to what `made` has open.
    fs::remove(fresh);
    folder.write(".WidgetSnapshot.json.Qw12Er", "another file under the name");
    EXPECT_FALSE(lockAsOwner(made.get(), fresh)) << "its name names another file";
}

TEST(AbandonedFiles, NamesMadeFromAPrefixAreItAndSixLettersOrDigits) {
    TemporaryDirectory folder;
    // Each name that must be left out breaks one rule: five characters after the prefix, seven
    // characters, a hyphen among the six, and another prefix.
    for (const char* name : {"quellin-host-Ab12Cd", "quellin-host-Ab12C", "quellin-host-Ab12Cd7",
                             "quellin-host-Ab-2Cd", "quellin-test-Ab12Cd", "quellin-host-zzzzzz"})
        folder.write(name, "");
    const FileDescriptor parent(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY));
    std::vector<std::string> names = foundation::namesMadeFrom(parent.get(), "quellin-host-");
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"quellin-host-Ab12Cd", "quellin-host-zzzzzz"}));
}

}  // namespace
