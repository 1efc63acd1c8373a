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
    configuration += "    </rejectfont>\n  </selectfont>\n";
    // How any face is drawn, in every set of faces alike. A face lighter than medium asked for
    // semibold or heavier is made bold by FreeType, as fontconfig's own synthetic emboldening
    // does for a face without a bold (a bundle font of one weight, the CJK collection). A face
    // of pictures of one size (Noto Color Emoji) is scaled by a matrix to the size asked for,
    // as in the system's configuration, or Cairo would draw it at the pictures' size.
    configuration += R"(  <match target="font">
    <test name="outline" compare="eq"><bool>true</bool></test>
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>semibold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="pixelsizefixupfactor" compare="not_eq"><double>1.0</double></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix>
          <name>pixelsizefixupfactor</name><double>0</double>
          <double>0</double><name>pixelsizefixupfactor</name>
        </matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
)";
    configuration += "</fontconfig>\n";
    return FcConfigParseAndLoadFromMemory(
               config, reinterpret_cast<const FcChar8*>(configuration.c_str()), FcFalse) == FcTrue;
}

}  // namespace ui
