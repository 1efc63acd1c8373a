// The private folder of a request's pictures: it knows when its path no longer names it, and it
// is removed through the descriptor it was opened with, so nothing a link or a swap points at
// outside it is ever removed, and a folder moved away is still emptied.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "foundation/FileDescriptor.hpp"
#include "host/PictureFolder.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using host::PictureFolder;

class PictureFolderTest : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;
    fs::path root = fs::canonical(scratch.path());
    /// A folder beside the picture folder, with a file a removal must never reach.
    fs::path outside = root / "outside";
    fs::path kept = scratch.write("outside/kept.txt", "the user's file");

    [[nodiscard]] std::optional<PictureFolder> make() const {
        return PictureFolder::create(root / "request-1");
    }
};

TEST_F(PictureFolderTest, KnowsWhenItsPathNoLongerNamesIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool inPlace;
    };
    const Case cases[] = {
        {"untouched", [](const fs::path&) {}, true},
        {"a picture written in it",
         [&](const fs::path& path) { scratch.write(path.filename() / "a.png", "x"); }, true},
        {"moved away", [&](const fs::path& path) { fs::rename(path, root / "moved"); }, false},
        {"swapped for a link to another folder",
         [&](const fs::path& path) {
             fs::rename(path, root / "moved");
             fs::create_directory_symlink(outside, path);
         },
         false},
        {"swapped for a link to itself moved",
         [&](const fs::path& path) {
             fs::rename(path, root / "moved");
             fs::create_directory_symlink(root / "moved", path);
         },
         false},
        {"swapped for a new folder of the same name",
         [&](const fs::path& path) {
             fs::rename(path, root / "moved");
             fs::create_directory(path);
         },
         false},
    };
    for (const Case& c : cases) {
        std::optional<PictureFolder> folder = make();
        ASSERT_TRUE(folder) << c.name;
        EXPECT_EQ(folder->path(), root / "request-1") << c.name;
        EXPECT_TRUE(fs::is_empty(folder->path())) << c.name;
        c.change(folder->path());
        EXPECT_EQ(folder->isInPlace(), c.inPlace) << c.name;
        folder.reset();
        std::error_code ignored;
        fs::remove(root / "request-1", ignored);
        fs::remove_all(root / "moved", ignored);
        EXPECT_EQ(testing_support::readFile(kept), "the user's file") << c.name;
    }
}

TEST_F(PictureFolderTest, GoesWithEverythingInItButNothingALinkPointsAt) {
    std::optional<PictureFolder> folder = make();
    ASSERT_TRUE(folder);
    const fs::path path = folder->path();
    scratch.write("request-1/entry0.png", "picture");
    fs::create_symlink(kept, path / "file-link.png");
    fs::create_directory_symlink(outside, path / "folder-link");
    ASSERT_EQ(::mkfifo((path / "fifo.png").c_str(), 0600), 0);
    // Deeper than a path can name or a descriptor per level would allow, with a link at the
    // bottom. Made one level at a time through descriptors, as no path reaches that far.
    foundation::FileDescriptor level(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int depth = 0; depth < 3000 && level; ++depth) {
        ASSERT_EQ(::mkdirat(level.get(), "d", 0700), 0) << depth;
        level = foundation::FileDescriptor(
            ::openat(level.get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    ASSERT_TRUE(level);
    ASSERT_EQ(::symlinkat(outside.c_str(), level.get(), "down-link"), 0);
    level.reset();
    folder.reset();
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_EQ(testing_support::readFile(kept), "the user's file");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1)
        << "only the outside folder is left";
}

TEST_F(PictureFolderTest, AFolderMovedAwayIsEmptiedAndWhatTookItsPlaceStays) {
    std::optional<PictureFolder> folder = make();
    ASSERT_TRUE(folder);
    const fs::path path = folder->path();
    scratch.write("request-1/entry0.png", "picture");
    fs::rename(path, root / "moved");
    fs::create_directory_symlink(outside, path);
    folder.reset();
    EXPECT_TRUE(fs::is_empty(root / "moved")) << "emptied where it went";
    EXPECT_TRUE(fs::is_symlink(path)) << "not the host's to remove";
    EXPECT_EQ(testing_support::readFile(kept), "the user's file");
}

}  // namespace
