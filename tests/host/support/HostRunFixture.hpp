#pragma once
// A fixture for whole-process tests of quellin-host: a temporary data folder (XDG_DATA_HOME)
// and temporary folder (TMPDIR), a rigged extension bundle, the headless output folder, and
// the host started in time-lapse against them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/PngImage.hpp"
#include "support/RiggedBundle.hpp"
#include "support/RunningHost.hpp"
#include "support/TemporaryDirectory.hpp"

namespace testing_support {

class HostRunFixture : public ::testing::Test {
  protected:
    /// The time-lapse clock's start, and the same moment in seconds since 2001.
    static constexpr const char* kStart = "2025-12-15T14:00:00Z";
    static constexpr double kStartSeconds = 787'500'000;
    static constexpr auto kWait = std::chrono::seconds(20);

    TemporaryDirectory scratch;
    std::filesystem::path dataHome = scratch.path() / "data";
    std::filesystem::path temporary = scratch.path() / "tmp";
    std::filesystem::path out = scratch.path() / "out";
    RiggedBundle bundle{scratch.path() / "QuellinWidgets.appex"};

    void SetUp() override { std::filesystem::create_directories(temporary); }

    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", dataHome.string()}, {"TMPDIR", temporary.string()}};
    }
    [[nodiscard]] std::filesystem::path snapshotFile() const {
        return bundle.snapshotFile(dataHome);
    }
    /// Replaces the snapshot file with one reported `secondsAfterStart` after the clock's start.
    void writeSnapshot(double progress, double secondsAfterStart = 0) const {
        replaceFileAtomically(snapshotFile(),
                              snapshotDocument(kStartSeconds + secondsAfterStart, progress));
    }

    /// quellin-host run on the rigged bundle, small and medium in light and dark, at `speed`
    /// clock seconds per real second, with `extra` arguments.
    [[nodiscard]] std::unique_ptr<RunningHost> startHost(
        double speed, std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments{"run",
                                           "--out",
                                           out.string(),
                                           "--extension",
                                           bundle.folder().string(),
                                           "--start",
                                           kStart,
                                           "--speed",
                                           std::to_string(speed),
                                           "--family",
                                           "systemSmall,systemMedium",
                                           "--scheme",
                                           "light,dark"};
        if (std::find(extra.begin(), extra.end(), "--scale") == extra.end())
            arguments.insert(arguments.end(), {"--scale", "1"});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return std::make_unique<RunningHost>(arguments, environment());
    }

    /// The colour of the picture on show of `family` in `scheme`; every channel -1 when
    /// there is none.
    [[nodiscard]] Rgba shownColour(const std::string& family = "systemSmall",
                                   const std::string& scheme = "light") const {
        const std::optional<PngImage> picture =
            PngImage::read(out / (family + "-" + scheme + ".png"));
        if (!picture) return {-1, -1, -1, -1};
        return picture->pixel(picture->width() / 2, picture->height() / 2);
    }
};

/// The red channel the rigged extension draws for a snapshot's progress.
[[nodiscard]] inline int redOf(double progress) {
    return channel(progress);
}

}  // namespace testing_support
