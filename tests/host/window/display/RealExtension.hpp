#pragma once
// The real extension and companion tool of the build tree, as the window tests use them: the
// tool writes the snapshot as the app does; the launcher draws a reference picture and lays out
// a family to find where a link lies. Each runs as a child process in the environment given
// (added to the test program's own).

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "e2e/DrawnWidget.hpp"
#include "support/PngImage.hpp"

namespace window_tests {

using Environment = std::map<std::string, std::string>;

inline const std::filesystem::path kAppex = QUELLIN_APPEX_DIR;
inline const std::filesystem::path kSnapshotTool =
    std::filesystem::path(QUELLIN_TOOL_DIR) / "quellin-snapshot";

/// 2025-12-15T14:00:00Z, the time-lapse clock's start, and the same moment in seconds since 2001.
constexpr const char* kStart = "2025-12-15T14:00:00Z";
constexpr double kStartSeconds = 787'500'000;
/// The texts of the pictures do not depend on the machine's own settings.
constexpr const char* kLocale = "en_US";
constexpr const char* kTimeZone = "UTC";

/// A route in progress reported at the clock's start, in the host's scheme unless `appearance`.
[[nodiscard]] nlohmann::json runningRoute(const std::string& appearance = "system");

/// Writes `snapshot` through the companion tool; its complaint, or nothing.
[[nodiscard]] std::optional<std::string> writeSnapshot(const nlohmann::json& snapshot,
                                                       const Environment& environment = {});

/// The launcher's picture of `family` in `scheme` at `scale`, its clock at `now` (ISO 8601).
[[nodiscard]] std::optional<testing_support::PngImage> referencePicture(
    const std::string& family, const std::string& scheme, int scale, const std::string& now,
    const std::filesystem::path& folder, const Environment& environment = {});

/// The frame, in points of the widget, of the link to `url` in `family`, laid out with the
/// launcher's `extra` arguments (a layout direction); nothing without one.
[[nodiscard]] std::optional<drawing_tests::Frame> linkFrame(
    const std::string& family, const std::string& url, const std::string& now,
    const Environment& environment = {}, const std::vector<std::string>& extra = {});

}  // namespace window_tests
