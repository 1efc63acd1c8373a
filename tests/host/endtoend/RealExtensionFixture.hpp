#pragma once
// A fixture for end-to-end tests of quellin-host with the real extension bundle of the build:
// a temporary data folder (XDG_DATA_HOME) and temporary folder (TMPDIR), the headless output
// folder, snapshots written by the real companion tool, and the extension's own render of an
// entry to hold the pictures on show against. Locale and time zone are pinned, so the host's
// requests and the renders draw the same texts.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "support/ChildProcess.hpp"
#include "support/RealExtensionLimits.hpp"
#include "support/RunningHost.hpp"
#include "support/TemporaryDirectory.hpp"

namespace testing_support {

class RealExtensionFixture : public ::testing::Test {
  protected:
    /// Generous for a loaded two-core machine: only a failing test waits this long.
    static constexpr auto kWait = std::chrono::seconds(60);
    /// A home-screen family and a lock-screen one (drawn vibrant), each in both schemes.
    static constexpr const char* kFamilies[] = {"systemSmall", "accessoryRectangular"};
    static constexpr const char* kSchemes[] = {"light", "dark"};

    TemporaryDirectory scratch;
    std::filesystem::path dataHome = scratch.path() / "data";
    std::filesystem::path temporary = scratch.path() / "tmp";
    std::filesystem::path out = scratch.path() / "out";
    /// The extension the host runs: the build's bundle, or a test's copy of it.
    std::filesystem::path extension = QUELLIN_APPEX_DIR;

    void SetUp() override { std::filesystem::create_directories(temporary); }

    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", dataHome.string()}, {"TMPDIR", temporary.string()}};
    }
    [[nodiscard]] std::filesystem::path snapshotFile() const {
        return dataHome / "group-containers" / QUELLIN_APP_GROUP / "WidgetSnapshot.json";
    }

    /// Writes `snapshot` with the real companion tool; false (with the tool's words noted) when
    /// it refuses.
    [[nodiscard]] bool writeWithTool(const nlohmann::json& snapshot) const {
        const ProcessResult written =
            runProcess({std::string(QUELLIN_TOOL_DIR) + "/quellin-snapshot", "write"},
                       environment(), snapshot.dump());
        if (written.exitStatus != 0)
            ADD_FAILURE() << "quellin-snapshot write: " << written.standardError;
        return written.exitStatus == 0;
    }

    /// The host's limits on a request (support/RealExtensionLimits.hpp).
    [[nodiscard]] static std::vector<std::string> requestLimits() {
        return realExtensionLimitArguments();
    }

    /// quellin-host run on the build's extension bundle with the fixture's families, both
    /// schemes, scale 1, the pinned locale and time zone, `extra` arguments (a clock) and
    /// `limits` on each request (the tests' own unless given).
    [[nodiscard]] std::unique_ptr<RunningHost> startHost(
        const std::vector<std::string>& extra = {},
        const std::vector<std::string>& limits = requestLimits()) const {
        std::vector<std::string> arguments{"run",
                                           "--out",
                                           out.string(),
                                           "--extension",
                                           extension.string(),
                                           "--family",
                                           commaSeparated(kFamilies),
                                           "--scheme",
                                           commaSeparated(kSchemes),
                                           "--scale",
                                           "1",
                                           "--locale",
                                           "en_US",
                                           "--time-zone",
                                           "UTC"};
        arguments.insert(arguments.end(), limits.begin(), limits.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return std::make_unique<RunningHost>(arguments, environment());
    }

    /// The picture of `family` in `scheme` that the host has on show now: the file's bytes.
    [[nodiscard]] std::string shownPicture(const std::string& family,
                                           const std::string& scheme) const {
        return readFile(out / (family + "-" + scheme + ".png"));
    }

    /// What the extension's own render draws of the current snapshot file at `now` (the
    /// ISO 8601 time an entry is dated): the PNG's bytes; empty when the render fails.
    [[nodiscard]] std::string renderedPicture(const std::string& family, const std::string& scheme,
                                              const std::string& now) const {
        const std::filesystem::path file = scratch.path() / "rendered.png";
        const ProcessResult rendered =
            runProcess({std::string(QUELLIN_APPEX_DIR) + "/quellin-widgets", "render", "--family",
                        family, "--scheme", scheme, "--format", "png", "--scale", "1", "--now", now,
                        "--locale", "en_US", "--time-zone", "UTC", "--out", file.string()},
                       environment());
        if (rendered.exitStatus != 0) ADD_FAILURE() << "render: " << rendered.standardError;
        return readFile(file);
    }

    /// Each family and scheme on show, by "<family>-<scheme>": the picture's bytes.
    [[nodiscard]] std::map<std::string, std::string> picturesOnShow() const {
        std::map<std::string, std::string> pictures;
        for (const char* family : kFamilies) {
            for (const char* scheme : kSchemes) {
                pictures[std::string(family) + "-" + scheme] = shownPicture(family, scheme);
            }
        }
        return pictures;
    }

    /// Expects every picture on show to be what the extension draws of the snapshot file at the
    /// date of the entry `shown` (an entryShown event) names.
    void expectRenderOfEntry(const nlohmann::json& shown) const {
        expectRenderOfEntry(shown, picturesOnShow());
    }
    /// The same for `pictures`, as picturesOnShow() read them while `shown` was on show.
    void expectRenderOfEntry(const nlohmann::json& shown,
                             const std::map<std::string, std::string>& pictures) const {
        const std::string date = shown.at("date");
        for (const char* family : kFamilies) {
            for (const char* scheme : kSchemes) {
                const std::string name = std::string(family) + "-" + scheme;
                // Compared whole, so that a failure does not print two pictures' bytes.
                EXPECT_TRUE(pictures.at(name) == renderedPicture(family, scheme, date))
                    << name << " is not the extension's render at " << date << " of "
                    << shown.at("snapshot").dump();
            }
        }
    }

  private:
    [[nodiscard]] static std::string commaSeparated(std::span<const char* const> names) {
        std::string list;
        for (const char* name : names) {
            if (!list.empty()) list += ',';
            list += name;
        }
        return list;
    }
};

}  // namespace testing_support
