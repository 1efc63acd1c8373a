// FileManager: app-group containers under ${XDG_DATA_HOME:-$HOME/.local/share}, created 0700,
// and refused for identifiers that are not one safe path component.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "foundation/FileManager.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using foundation::FileManager;
using foundation::URL;
using testing_support::ScopedEnvironmentVariable;
using testing_support::TemporaryDirectory;

/// Removes an environment variable for the life of the value and restores it after.
class ScopedUnsetEnvironmentVariable {
  public:
    explicit ScopedUnsetEnvironmentVariable(const char* name) : name_(name) {
        // The value is copied before unsetenv, since the pointer from getenv need not stay valid
        // once the environment changes.
        if (const char* old = std::getenv(name)) oldValue_ = old;
        unsetenv(name);
    }
    ~ScopedUnsetEnvironmentVariable() {
        // A variable that was unset at the start has nothing to restore and stays unset.
        if (oldValue_) setenv(name_.c_str(), oldValue_->c_str(), 1);
    }
    // A copy would restore the variable a second time, possibly after a later change.
    ScopedUnsetEnvironmentVariable(const ScopedUnsetEnvironmentVariable&) = delete;
    ScopedUnsetEnvironmentVariable& operator=(const ScopedUnsetEnvironmentVariable&) = delete;

  private:
    std::string name_;
    // Empty means the variable was not set at all, which differs from being set to an empty
    // string.
    std::optional<std::string> oldValue_;
};

unsigned permissions(const std::filesystem::path& path) {
    struct stat status {};
    // Zero stands for a path that cannot be examined, so a missing folder fails a comparison with
    // 0700 instead of passing by chance.
    if (stat(path.c_str(), &status) != 0) return 0;
    // The mask keeps the set-user, set-group and sticky bits along with the nine permission bits,
    // so an unexpected special bit shows up too.
    return status.st_mode & 07777;
}

TEST(FileManagerTest, DefaultManagerIsOneSharedValue) {
    EXPECT_EQ(&FileManager::defaultManager(), &FileManager::defaultManager());
}

TEST(FileManagerTest, CreatesThePrivateContainerUnderXDGDataHome) {
    TemporaryDirectory folder;
    const auto dataHome = folder.path() / "data";  // missing: the parents are created too
    // Declared after the folder, so it is destroyed first and the variable no longer names the
    // folder when the folder value goes away.
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", dataHome.string());

    const std::optional<URL> url =
        FileManager::defaultManager().containerURL("group.com.quellin.route");
    ASSERT_TRUE(url);
    const auto container = dataHome / "group-containers" / "group.com.quellin.route";
    EXPECT_EQ(url->absoluteString(), "file://" + container.string() + "/");
    EXPECT_EQ(url->fileSystemPath(), container.string() + "/");
    EXPECT_TRUE(url->isFileURL());
    EXPECT_TRUE(std::filesystem::is_directory(container));
    EXPECT_EQ(permissions(container), 0700u);
    // The folders created on the way must be as private as the container itself, not left to the
    // default mode.
    EXPECT_EQ(permissions(dataHome / "group-containers"), 0700u);
    EXPECT_EQ(permissions(dataHome), 0700u);

    // The second call finds the folder and gives the same answer.
    EXPECT_EQ(FileManager::defaultManager().containerURL("group.com.quellin.route"), url);
    // The folder's trailing slash must not be doubled when a name is added.
    EXPECT_EQ(url->appendingPathComponent("WidgetSnapshot.json").fileSystemPath(),
              (container / "WidgetSnapshot.json").string());
}

TEST(FileManagerTest, AnExistingContainerKeepsItsContents) {
    TemporaryDirectory folder;
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", folder.path().string());
    folder.write("group-containers/group.a/WidgetSnapshot.json", "{}");
    ASSERT_TRUE(FileManager::defaultManager().containerURL("group.a"));
    EXPECT_EQ(
        testing_support::readFile(folder.path() / "group-containers/group.a/WidgetSnapshot.json"),
        "{}");
}

TEST(FileManagerTest, RefusesIdentifiersThatAreNotOneSafePathComponent) {
    TemporaryDirectory folder;
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", folder.path().string());
    using namespace std::string_view_literals;
    // The sv suffix keeps the whole length: "a\0b"sv has three bytes, while a plain C string would
    // end at "a", which is an acceptable name.
    const std::string_view refused[] = {"",     ".",         "..",       "a/b",    "/",
                                        "/abs", "../escape", "group.a/", "a\0b"sv, "\0"sv};
    for (const std::string_view identifier : refused) {
        EXPECT_FALSE(FileManager::defaultManager().containerURL(identifier))
            << "\"" << identifier << "\"";
    }
    // This has to come before the accepted names below, which do create folders.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()))
        << "nothing is created for a refused identifier";
    // Dots inside a name are fine; only "." and ".." themselves are special.
    EXPECT_TRUE(FileManager::defaultManager().containerURL("..."));
    EXPECT_TRUE(FileManager::defaultManager().containerURL(".hidden"));
}

TEST(FileManagerTest, ContainerPathNamesTheContainerWithoutCreatingIt) {
    TemporaryDirectory folder;
    const auto dataHome = folder.path() / "data";
    // The trailing slashes test joining: the expected path has a single separator before
    // group-containers.
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", dataHome.string() + "//");
    const std::optional<std::string> path = FileManager::defaultManager().containerPath("group.e");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (dataHome / "group-containers" / "group.e").string());
    // Checked before containerURL runs, since that call creates the folder.
    EXPECT_FALSE(std::filesystem::exists(dataHome)) << "nothing is created";
    // The folder containerURL creates is the one containerPath names.
    const std::optional<URL> url = FileManager::defaultManager().containerURL("group.e");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->fileSystemPath(), *path + "/");
    for (const char* refused : {"", "..", "a/b"}) {
        EXPECT_FALSE(FileManager::defaultManager().containerPath(refused))
            << "\"" << refused << "\"";
    }
}

TEST(FileManagerTest, FallsBackToHomeWhenXDGDataHomeIsUnsetOrRelative) {
    TemporaryDirectory folder;
    ScopedEnvironmentVariable home("HOME", folder.path().string());
    // The default below HOME, used when XDG_DATA_HOME gives no absolute path.
    const auto expected = folder.path() / ".local/share/group-containers/group.b";
    {
        // The inner scope restores the variable before the loop below gives it other values.
        ScopedUnsetEnvironmentVariable xdg("XDG_DATA_HOME");
        const std::optional<URL> url = FileManager::defaultManager().containerURL("group.b");
        ASSERT_TRUE(url);
        EXPECT_EQ(url->fileSystemPath(), expected.string() + "/");
        EXPECT_EQ(permissions(expected), 0700u);
    }
    // Empty and relative values are treated as if the variable were unset; nothing is resolved
    // against the working directory.
    for (const char* ignored : {"", "relative/data"}) {
        ScopedEnvironmentVariable xdg("XDG_DATA_HOME", ignored);
        const std::optional<URL> url = FileManager::defaultManager().containerURL("group.b");
        ASSERT_TRUE(url) << "XDG_DATA_HOME=\"" << ignored << "\"";
        EXPECT_EQ(url->fileSystemPath(), expected.string() + "/")
            << "XDG_DATA_HOME=\"" << ignored << "\"";
    }
}

TEST(FileManagerTest, NoDataFolderMeansNoContainer) {
    // Both sources must be unusable for a refusal, so this one stays unset for the whole test
    // while HOME is first removed and then made relative.
    ScopedUnsetEnvironmentVariable xdg("XDG_DATA_HOME");
    {
        ScopedUnsetEnvironmentVariable home("HOME");
        EXPECT_FALSE(FileManager::defaultManager().containerURL("group.c")) << "HOME unset";
    }
    ScopedEnvironmentVariable home("HOME", "relative/home");
    EXPECT_FALSE(FileManager::defaultManager().containerURL("group.c")) << "HOME relative";
}

TEST(FileManagerTest, AFolderThatCannotBeCreatedMeansNoContainer) {
    TemporaryDirectory folder;
    const auto file = folder.write("file", "not a folder");
    // The data home is a regular file, so no folder can be made below it. Unlike a folder closed
    // by its mode, this fails for root as well.
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", file.string());
    EXPECT_FALSE(FileManager::defaultManager().containerURL("group.d"));
}

TEST(FileManagerTest, ConcurrentCallsCreateOneContainer) {
    TemporaryDirectory folder;
    // Three missing parents give the racing calls several levels at which one may find that
    // another has just created the folder.
    ScopedEnvironmentVariable xdg("XDG_DATA_HOME", (folder.path() / "a/b/c").string());
    // Declared after the variable's guard, so if an assertion returns early, destroying these
    // futures waits for the remaining threads before XDG_DATA_HOME is changed back under them.
    std::vector<std::future<std::optional<URL>>> calls;
    for (int i = 0; i < 8; ++i) {
        // The async policy forces a thread for each call; the default policy could defer them all
        // and run them one after another in get.
        calls.push_back(std::async(std::launch::async, [] {
            return FileManager::defaultManager().containerURL("group.concurrent");
        }));
    }
    std::optional<URL> first;
    for (auto& call : calls) {
        const std::optional<URL> url = call.get();
        ASSERT_TRUE(url) << "a racing call lost";
        // The first answer becomes the yardstick for the other seven.
        if (!first) first = url;
        EXPECT_EQ(url, first);
    }
    EXPECT_TRUE(
        std::filesystem::is_directory(folder.path() / "a/b/c/group-containers/group.concurrent"));
}

}  // namespace
