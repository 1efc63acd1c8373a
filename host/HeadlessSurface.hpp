#pragma once
// The headless surface: keeps <folder>/<family>-<scheme>.png showing what the host shows now.
// Each file is replaced in one rename, so a reader (a status bar, a desktop widget engine, a
// test) that opens it at any moment gets a whole picture, old or new. A host observer.

#include <filesystem>
#include <functional>
#include <string>

#include "host/HostController.hpp"

namespace host {

class HeadlessSurface : public HostObserver {
  public:
    /// Told when a picture cannot be put in place: the file and why.
    using ErrorHandler =
        std::function<void(const std::filesystem::path& file, const std::string& error)>;

    HeadlessSurface(std::filesystem::path folder, ErrorHandler onError);

    /// Makes the folder if needed and removes pictures left by an earlier run of the asked
    /// families and schemes, so nothing stale is on show before the first answer. Returns why
    /// it cannot, or nothing.
    [[nodiscard]] std::optional<std::string> prepare(
        const contract::PictureSettings& settings) const;
    [[nodiscard]] std::filesystem::path pictureFile(contract::WidgetFamily family,
                                                    contract::ColorScheme scheme) const;

    void picturesChanged(const HostState& state) override;

  private:
    std::filesystem::path folder_;
    ErrorHandler onError_;
};

}  // namespace host
