#pragma once
// The extension launcher's command lines for the host's two requests: the timeline with the
// pictures of every entry, and the URL a tap opens. This is the one place that spells them;
// the extension's parser takes exactly what these build (a round-trip test holds the two).
// Pure functions.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "contract/PictureSettings.hpp"
#include "foundation/Date.hpp"

namespace contract {

/// The timeline with the pictures of every entry, drawn into `pictureFolder`, as the clock
/// shows `now`. The arguments follow the launcher's path, which is not among them.
[[nodiscard]] std::vector<std::string> timelineWithPicturesArguments(
    const PictureSettings& settings, foundation::Date now,
    const std::filesystem::path& pictureFolder);

/// A point on a widget, in points from its top-leading corner.
struct TapPoint {
    double x = 0, y = 0;
};

/// The URL a tap at `point` opens on entry `entry` of the timeline asked at `askedAt`.
[[nodiscard]] std::vector<std::string> tapArguments(const PictureSettings& settings,
                                                    const std::string& family,
                                                    const std::string& scheme, TapPoint point,
                                                    std::size_t entry, foundation::Date askedAt);

}  // namespace contract
