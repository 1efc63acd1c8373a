#pragma once
// The extension launcher's command line for the host's request: the timeline with the pictures
// of every entry. This is the one place that spells it; the extension's parser takes exactly
// what this builds (a round-trip test holds the two). Pure.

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

}  // namespace contract
