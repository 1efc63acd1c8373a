#pragma once
// A real bundle folder for text tests: an Info.plist naming a development region and
// `<language>.lproj/Localizable.strings` tables written on request. Removed with its folder.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Bundle.hpp"
#include "support/TemporaryDirectory.hpp"

namespace testing_support {

class LocalizedTestBundle {
  public:
    /// A bundle whose Info.plist names `developmentRegion`, or none when absent.
    explicit LocalizedTestBundle(std::optional<std::string> developmentRegion = "en") {
        std::string info =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n<dict>\n"
            "  <key>CFBundleIdentifier</key><string>com.quellin.text-tests</string>\n";
        if (developmentRegion) {
            info += "  <key>CFBundleDevelopmentRegion</key><string>" + *developmentRegion +
                    "</string>\n";
        }
        info += "</dict>\n</plist>\n";
        folder_.write("Info.plist", info);
    }

    /// Writes `<language>.lproj/Localizable.strings` with `contents`, replacing any old table.
    void writeTable(std::string_view language, std::string_view contents) const {
        folder_.write(std::string(language) + ".lproj/Localizable.strings", contents);
    }

    /// The bundle as the platform reads it; read after the tables the test needs exist.
    [[nodiscard]] foundation::Bundle bundle() const {
        return foundation::Bundle::atPath(folder_.path());
    }

    [[nodiscard]] const TemporaryDirectory& folder() const { return folder_; }

  private:
    TemporaryDirectory folder_;
};

}  // namespace testing_support
