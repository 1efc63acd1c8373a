// The app's library as an app developer meets it after `cmake --install`: a program compiled
// with a C++20 compiler and the installed headers alone, whose headers include nothing beyond
// one another and the C++ standard library, and linked with the installed library, writes the
// snapshot into its app group's container from a bundle of its own, reads it back, turns links
// into destinations, and learns why a write or a read failed. The widget-center library beside
// it is met the same way: its headers include no GLib header, and a call with no widget host
// says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::runProcess;
using testing_support::TemporaryDirectory;

constexpr const char* kAppGroup = "group.com.quellin.consumer-test";

std::string infoPlist(const std::string& appGroupEntry) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.quellin.consumer-test</string>
)" + appGroupEntry +
           "</dict></plist>\n";
}

/// The headers a compiler read for one source file, from its -H report: each with the header
/// that included it (empty for the source file itself).
struct Inclusion {
    fs::path header;
    fs::path includedBy;
};
std::vector<Inclusion> inclusions(const std::string& report) {
    std::vector<Inclusion> found;
    std::vector<fs::path> stack;  // the header open at each depth
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t depth = line.find_first_not_of('.');
        if (depth == 0 || depth == std::string::npos || line[depth] != ' ') continue;
        const fs::path header = fs::weakly_canonical(line.substr(depth + 1));
        stack.resize(depth - 1);
        found.push_back({header, stack.empty() ? fs::path() : stack.back()});
        stack.push_back(header);
    }
    return found;
}

bool isBelow(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

class InstalledAppLibrary : public ::testing::Test {
  protected:
    TemporaryDirectory scratch;
    fs::path prefix = scratch.path() / "prefix";
    fs::path includes = prefix / QUELLIN_INSTALL_INCLUDEDIR;
    fs::path libraries = prefix / QUELLIN_INSTALL_LIBDIR;
    fs::path bundle = scratch.path() / "Consumer.app";
    fs::path consumer = bundle / "consumer";
    fs::path centerConsumer = scratch.path() / "widget-center-consumer";
    std::map<std::string, std::string> environment{
        {"XDG_DATA_HOME", (scratch.path() / "data").string()}};
    std::string compilerReport, centerCompilerReport;

    /// Compiles `source` into `program` with the installed headers and `libraries` alone; the
    /// compiler's report of the headers it read.
    std::string compileConsumer(const char* source, const fs::path& program,
                                const std::vector<std::string>& linked) const {
        std::vector<std::string> command{QUELLIN_CXX_COMPILER, "-std=c++20", "-H",
                                         "-I" + includes.string()};
        std::istringstream flags(QUELLIN_CONSUMER_FLAGS);
        for (std::string flag; flags >> flag;) command.push_back(flag);
        command.insert(command.end(), {source, "-o", program.string(), "-L", libraries.string(),
                                       "-Wl,-rpath," + libraries.string()});
        for (const std::string& library : linked) command.push_back("-l" + library);
        const ProcessResult compiled = runProcess(command);
        EXPECT_EQ(compiled.exitStatus, 0) << source << ": " << compiled.standardError;
        return compiled.standardError;
    }

    void SetUp() override {
        const ProcessResult installed = runProcess(
            {QUELLIN_CMAKE_COMMAND, "--install", QUELLIN_BUILD_DIR, "--prefix", prefix.string()});
        ASSERT_EQ(installed.exitStatus, 0) << installed.standardError;
        fs::create_directories(bundle);
        compilerReport = compileConsumer(QUELLIN_CONSUMER_SOURCE, consumer, {"quellin-widgets"});
        centerCompilerReport = compileConsumer(QUELLIN_CENTER_CONSUMER_SOURCE, centerConsumer,
                                               {"quellin-widget-center", "quellin-widgets"});
        ASSERT_FALSE(HasFailure());
        scratch.write(
            "Consumer.app/Info.plist",
            infoPlist(std::string("<key>QuellinAppGroup</key><string>") + kAppGroup + "</string>"));
    }

    ProcessResult run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), consumer.string());
        return runProcess(arguments, environment);
    }
};

TEST_F(InstalledAppLibrary, HeadersIncludeOnlyEachOtherAndTheStandardLibrary) {
    // The standard library's headers are where <optional> is found.
    const ProcessResult probe =
        runProcess({"/bin/sh", "-c",
                    "echo '#include <optional>' | \"$0\" -std=c++20 -H -E -x c++ - >/dev/null",
                    QUELLIN_CXX_COMPILER});
    const std::vector<Inclusion> probed = inclusions(probe.standardError);
    ASSERT_FALSE(probed.empty()) << probe.standardError;
    const fs::path standardLibrary = probed.front().header.parent_path();

    for (const std::string* report : {&compilerReport, &centerCompilerReport}) {
        const std::vector<Inclusion> read = inclusions(*report);
        std::set<fs::path> ours;
        for (const Inclusion& inclusion : read) {
            if (isBelow(inclusion.header, includes)) ours.insert(inclusion.header);
            if (!isBelow(inclusion.includedBy, includes)) continue;
            EXPECT_TRUE(isBelow(inclusion.header, includes) ||
                        inclusion.header.parent_path() == standardLibrary)
                << inclusion.includedBy << " includes " << inclusion.header
                << ", neither an installed header nor one of the C++ standard library";
        }
        EXPECT_GE(ours.size(), 5u) << *report;
    }
}

TEST_F(InstalledAppLibrary, WritesReadsAndOpensLinks) {
    const ProcessResult written = run({"write"});
    ASSERT_EQ(written.exitStatus, 0) << written.standardOutput << written.standardError;
    const fs::path file =
        scratch.path() / "data/group-containers" / kAppGroup / "WidgetSnapshot.json";
    EXPECT_EQ(written.standardOutput, "written to " + file.string() + "\n");
    EXPECT_EQ(testing_support::readFile(file),
              R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running",)"
              R"("hasRoute":true,"distance":"2.40 km","mode":"Walk","progress":0.35,)"
              R"("remaining":900,"appearance":"system"})");

    const ProcessResult read = run({"read"});
    ASSERT_EQ(read.exitStatus, 0) << read.standardOutput;
    EXPECT_NE(read.standardOutput.find("\nRoute running, 15:00 left, 0.35, fresh\n"),
              std::string::npos)
        << read.standardOutput;

    struct Case {
        const char* link;
        const char* said;
    };
    const Case links[] = {
        {"quellin://map", "map (quellin://map)\n"},
        {"QUELLIN://Routes/", "routes (quellin://routes)\n"},
        {"quellin://map?zoom=3", "no destination\n"},
        {"https://map", "no destination\n"},
    };
    for (const Case& c : links) {
        const ProcessResult opened = run({"open", c.link});
        EXPECT_EQ(opened.standardOutput, c.said) << c.link;
        EXPECT_EQ(opened.exitStatus, std::string(c.said) == "no destination\n" ? 1 : 0) << c.link;
    }
}

TEST_F(InstalledAppLibrary, TheBundleIsWhereTheProgramIsThroughItsLinks) {
    // Installed the Debian way, the program is on bin/ as a link into its bundle; a link to
    // that link is followed as well. A copy of the program is a program without a bundle.
    const fs::path bin = scratch.path() / "usr/bin";
    fs::create_directories(bin);
    fs::create_symlink(fs::relative(consumer, bin), bin / "consumer");
    fs::create_symlink("consumer", bin / "consumer-alias");
    fs::copy_file(consumer, bin / "consumer-copy");
    const std::string written =
        "written to " +
        (scratch.path() / "data/group-containers" / kAppGroup / "WidgetSnapshot.json").string() +
        "\n";
    struct Case {
        const char* program;
        std::string said;
    };
    const Case cases[] = {
        {"consumer", written},
        {"consumer-alias", written},
        {"consumer-copy",
         "not written: noAppGroup: no usable app group: there is no Info.plist in " + bin.string() +
             ", the folder of the running program\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = runProcess({(bin / c.program).string(), "write"}, environment);
        EXPECT_EQ(result.standardOutput, c.said) << c.program;
    }
}

TEST_F(InstalledAppLibrary, FailuresSayWhy) {
    const ProcessResult unread = run({"read"});
    EXPECT_EQ(unread.exitStatus, 1);
    EXPECT_EQ(unread.standardOutput.rfind("not read: noFile: there is no file at ", 0), 0u)
        << unread.standardOutput;

    // The app learns which Info.plist to mend, or that its program has none beside it.
    const fs::path info = bundle / "Info.plist";
    scratch.write("Consumer.app/Info.plist", infoPlist(""));
    const ProcessResult withoutGroup = run({"write"});
    EXPECT_EQ(withoutGroup.exitStatus, 1);
    EXPECT_EQ(withoutGroup.standardOutput, "not written: noAppGroup: no usable app group: " +
                                               info.string() + " has no QuellinAppGroup value\n");
    fs::remove(info);
    const ProcessResult withoutInfo = run({"write"});
    EXPECT_EQ(withoutInfo.standardOutput,
              "not written: noAppGroup: no usable app group: there is no Info.plist in " +
                  bundle.string() + ", the folder of the running program\n");
}

TEST_F(InstalledAppLibrary, TheWidgetCenterSaysWhenNoWidgetHostServesIt) {
    const ProcessResult called = runProcess(
        {centerConsumer.string()},
        {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (scratch.path() / "no-bus").string()}});
    EXPECT_EQ(called.exitStatus, 0) << called.standardError;
    EXPECT_EQ(called.standardOutput, "reload: noWidgetHost\nwidgets on show: 0\n");
}

}  // namespace
