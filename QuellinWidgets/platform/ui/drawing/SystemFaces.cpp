#include "QuellinWidgets/platform/ui/drawing/SystemFaces.hpp"

#include <filesystem>
#include <string>
#include <string_view>

#include "QuellinWidgets/platform/ui/drawing/FontConfiguration.hpp"
#include "QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp"

namespace ui {

namespace {

[[nodiscard]] std::string folderOf(const char* file) {
    return std::filesystem::path(file).parent_path().string();
}

}  // namespace

bool addSystemFaces(FcConfig* config) {
    // The caches: the system's, which the font packages' triggers keep current, and the user's,
    // where fontconfig writes the cache of a folder it had to scan itself.
    std::string configuration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
)";
    const std::string interFolder = folderOf(system_fonts::interFiles.front());
    const std::string symbolFolder = folderOf(system_fonts::symbolFile);
    for (const std::string& folder : {interFolder, symbolFolder}) {
        configuration += "  <dir>" + xmlEscaped(folder) + "</dir>\n";
    }
    // A file accepted by name wins over a folder rejected by name; the faces' families win
    // over the fallback rules that turn away light and heavy weights by what a face is.
    configuration += "  <selectfont>\n    <acceptfont>\n";
    for (const char* file : system_fonts::interFiles) {
        configuration += "      <glob>" + xmlEscaped(file) + "</glob>\n";
    }
    configuration += "      <glob>" + xmlEscaped(system_fonts::symbolFile) + "</glob>\n";
    configuration +=
        R"(      <pattern><patelt name="family"><string>Inter</string></patelt></pattern>
      <pattern><patelt name="family"><string>Material Icons</string></patelt></pattern>
    </acceptfont>
    <rejectfont>
)";
    for (const std::string& folder : {interFolder, symbolFolder}) {
        configuration += "      <glob>" + xmlEscaped(folder) + "/*</glob>\n";
    }
    configuration += "    </rejectfont>\n  </selectfont>\n</fontconfig>\n";
    return FcConfigParseAndLoadFromMemory(
               config, reinterpret_cast<const FcChar8*>(configuration.c_str()), FcFalse) == FcTrue;
}

}  // namespace ui
