// `cmake --install` of this build into a temporary prefix: the installed bundles hold what the
// built ones hold, the live host sits beside them, the programs are on bin/ as relative links,
// the desktop's files (desktop entry, icons, metainfo, manual pages) are the ones the build
// staged, the app libraries install their own files, nothing else is installed, and the
// installed programs work from bin/ after the whole prefix has moved.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.hpp"
#include "support/PngImage.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;
using testing_support::TemporaryDirectory;

/// Each installed program, and the bundle it lives in, in the build tree and when installed.
struct InstalledProgram {
    const char* name;
    fs::path builtBundle;
};
const InstalledProgram kPrograms[] = {
    {"quellin-widgets", QUELLIN_APPEX_DIR},
    {"quellin-snapshot", QUELLIN_TOOL_DIR},
};

/// The live host is a program of its own, installed beside the bundles it runs.
constexpr const char* kHostProgram = "quellin-host";

/// Where the build stages the desktop's files, and where they are installed below the prefix.
const std::pair<fs::path, const char*> kDesktopFiles[] = {
    {QUELLIN_DESKTOP_STAGE_DIR, QUELLIN_INSTALL_DATADIR},
    {QUELLIN_MAN_STAGE_DIR, QUELLIN_INSTALL_MANDIR},
};

/// What the app libraries install (their libraries, headers, pkg-config files, CMake package
/// and reference documentation), relative to the prefix; a path that ends in "/" stands for
/// every file below that folder.
std::vector<fs::path> appLibraryFiles() {
    std::vector<fs::path> files;
    std::string_view list = QUELLIN_APP_LIBRARY_INSTALLED_FILES;
    for (std::size_t end = list.find(':'); end != std::string_view::npos; end = list.find(':')) {
        if (end > 0) files.emplace_back(list.substr(0, end));
        list.remove_prefix(end + 1);
    }
    return files;
}

/// Every file and link below `folder`, as paths relative to it.
std::set<fs::path> filesBelow(const fs::path& folder) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory() || entry.is_symlink())
            files.insert(entry.path().lexically_relative(folder));  // links as links
    }
    return files;
}

bool isElfFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic(4, '\0');
    file.read(magic.data(), 4);
    return magic ==
           "\x7f"
           "ELF";
}

class Installed : public ::testing::Test {
  protected:
    TemporaryDirectory scratch;
    fs::path prefix = scratch.path() / "prefix";
    fs::path bundles = prefix / QUELLIN_INSTALL_BUNDLES_DIR;
    fs::path bin = prefix / QUELLIN_INSTALL_BINDIR;

    void SetUp() override {
        const ProcessResult installed = runProcess(
            {QUELLIN_CMAKE_COMMAND, "--install", QUELLIN_BUILD_DIR, "--prefix", prefix.string()});
        ASSERT_EQ(installed.exitStatus, 0) << installed.standardOutput << installed.standardError;
    }
};

TEST_F(Installed, BundlesHoldWhatTheBuiltBundlesHold) {
    for (const InstalledProgram& program : kPrograms) {
        const fs::path installed = bundles / program.builtBundle.filename();
        ASSERT_TRUE(fs::is_directory(installed)) << program.name;
        const std::set<fs::path> files = filesBelow(program.builtBundle);
        EXPECT_EQ(filesBelow(installed), files) << program.name;
        for (const fs::path& file : files) {
            // Programs and libraries differ in their RPATH only; everything else is copied.
            if (isElfFile(program.builtBundle / file)) continue;
            EXPECT_EQ(testing_support::readFile(installed / file),
                      testing_support::readFile(program.builtBundle / file))
                << program.name << ": " << file;
        }
    }
}

TEST_F(Installed, OnlyTheProgramsAndTheirBundles) {
    std::set<fs::path> expected;
    for (const InstalledProgram& program : kPrograms) {
        expected.insert((bin / program.name).lexically_relative(prefix));
        for (const fs::path& file : filesBelow(program.builtBundle)) {
            expected.insert(
                (bundles / program.builtBundle.filename() / file).lexically_relative(prefix));
        }
    }
    expected.insert((bin / kHostProgram).lexically_relative(prefix));
    expected.insert((bundles / kHostProgram).lexically_relative(prefix));
    const std::vector<fs::path> libraryFiles = appLibraryFiles();
    EXPECT_FALSE(libraryFiles.empty());
    for (const fs::path& file : libraryFiles) {
        if (!file.has_filename()) {
            ASSERT_TRUE(fs::exists(prefix / file / "index.html")) << file;
            for (const fs::path& below : filesBelow(prefix / file)) expected.insert(file / below);
        } else {
            expected.insert(file);
        }
    }
    // The desktop's files, as the build stages them: desktop entry, icons, metainfo, manual pages.
    for (const auto& [staged, installed] : kDesktopFiles) {
        for (const fs::path& file : filesBelow(staged)) expected.insert(fs::path(installed) / file);
    }
    EXPECT_EQ(filesBelow(prefix), expected) << "no tests, benchmarks, fuzzers or stray files";
    ASSERT_TRUE(fs::is_symlink(bin / kHostProgram));
    EXPECT_TRUE(fs::read_symlink(bin / kHostProgram).is_relative());
    EXPECT_EQ(fs::canonical(bin / kHostProgram), fs::canonical(bundles / kHostProgram));

    for (const InstalledProgram& program : kPrograms) {
        const fs::path link = bin / program.name;
        ASSERT_TRUE(fs::is_symlink(link)) << program.name;
        EXPECT_TRUE(fs::read_symlink(link).is_relative())
            << program.name << " -> " << fs::read_symlink(link);
        EXPECT_EQ(fs::canonical(link),
                  fs::canonical(bundles / program.builtBundle.filename() / program.name))
            << program.name;
    }
}

TEST_F(Installed, DesktopFilesAreTheOnesTheBuildStaged) {
    for (const auto& [staged, installed] : kDesktopFiles) {
        const std::set<fs::path> files = filesBelow(staged);
        EXPECT_FALSE(files.empty()) << staged;
        for (const fs::path& file : files) {
            EXPECT_EQ(testing_support::readFile(prefix / installed / file),
                      testing_support::readFile(staged / file))
                << file;
        }
    }
}

TEST_F(Installed, ProgramsRunFromBinAfterThePrefixMoves) {
    // A moved prefix proves that no link, RPATH or bundle lookup holds an absolute path.
    const fs::path moved = scratch.path() / "moved";
    fs::rename(prefix, moved);
    const fs::path dataHome = scratch.path() / "data";
    const std::map<std::string, std::string> environment{
        {"XDG_DATA_HOME", dataHome.string()}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}};
    const auto run = [&](const char* program, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), (moved / QUELLIN_INSTALL_BINDIR / program).string());
        return runProcess(arguments, environment);
    };

    const ProcessResult written =
        run("quellin-snapshot",
            {"write", "--updated-at", "2025-12-15T14:00:00Z", "--status", "Spoofing",
             "--route-state", "running", "--has-route", "true", "--progress", "0.35"});
    ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    const ProcessResult where = run("quellin-snapshot", {"where"});
    EXPECT_EQ(
        where.standardOutput,
        (dataHome / "group-containers" / QUELLIN_APP_GROUP / "WidgetSnapshot.json").string() + "\n")
        << "the installed tool reads the app group from its installed Info.plist";

    const ProcessResult timeline =
        run("quellin-widgets", {"timeline", "--now", "2025-12-15T14:00:30Z"});
    ASSERT_EQ(timeline.exitStatus, 0) << timeline.standardError;
    const json entries = json::parse(timeline.standardOutput)["entries"];
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["snapshot"]["status"], "Spoofing")
        << "the widget reads what the tool wrote";

    const fs::path picture = scratch.path() / "medium.png";
    const ProcessResult render =
        run("quellin-widgets", {"render", "--family", "systemMedium", "--format", "png", "--scale",
                                "2", "--now", "2025-12-15T14:00:30Z", "--out", picture.string()});
    ASSERT_EQ(render.exitStatus, 0) << render.standardError;
    const auto image = testing_support::PngImage::read(picture);
    ASSERT_TRUE(image) << "the drawing library loads from the installed bundle";
    EXPECT_EQ(image->width(), 338 * 2);
    EXPECT_EQ(image->height(), 158 * 2);
    if (fs::exists(fs::path(QUELLIN_APPEX_DIR) / "Fonts")) {
        EXPECT_EQ(render.standardError.find("is not in the bundle"), std::string::npos)
            << "the installed bundle carries its fonts: " << render.standardError;
    }

    // The host finds the extension beside itself, through its link on bin/: it runs until its
    // first picture is in place, then is asked to stop. The limits are generous: a sanitized
    // build's extension is larger and slower than the platform's caps allow, and the caps are
    // not what this test is about.
    const fs::path shown = scratch.path() / "shown";
    const ProcessResult hosted = runProcess(
        {"/bin/sh", "-c",
         "\"$0\" run --out \"$1\" --family accessoryInline --scheme light --scale 1 --locale en_US "
         "--time-zone UTC --start 2025-12-15T14:00:30Z --speed 1 --memory-limit 4GB --time-limit "
         "60s & host=$!\n"
         "for i in $(seq 300); do [ -e \"$1/accessoryInline-light.png\" ] && break; sleep 0.1; "
         "done\n"
         "kill -TERM $host; wait $host",
         (moved / QUELLIN_INSTALL_BINDIR / kHostProgram).string(), shown.string()},
        environment);
    EXPECT_EQ(hosted.exitStatus, 0) << hosted.standardError;
    EXPECT_NE(hosted.standardOutput.find("\"entryShown\""), std::string::npos)
        << hosted.standardOutput;
    const auto hostedPicture = testing_support::PngImage::read(shown / "accessoryInline-light.png");
    EXPECT_TRUE(hostedPicture) << "the installed host ran the installed extension";
}

}  // namespace
