/*
 * Builds a map that gives each drawing library its version and each font file its size. Versions
 * come from the libraries' own calls and sizes from the disk, all read afresh on every call.
 * Trouble with a font file or folder goes through error codes, so it shows up in the map as text
 * or as absent entries.
 */
#include "QuellinWidgets/platform/ui/drawing/DrawingComponents.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <pango/pango.h>
#include <pixman.h>
#include <png.h>

#include <cstdint>
#include <filesystem>

#include "QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/UniqueHandle.hpp"

namespace ui {

namespace {

namespace fs = std::filesystem;

std::string sizeOf(const fs::path& file) {
    std::error_code error;
    // On failure this overload returns the largest uintmax_t, so the error is tested before the
    // number is used.
    const std::uintmax_t bytes = fs::file_size(file, error);
    return error ? std::string("missing") : foundation::counted(bytes, "byte", "bytes");
}

std::string folderSummary(const fs::path& folder) {
    std::uintmax_t files = 0, bytes = 0;
    std::error_code error;
    // A missing folder sets the error at once and leaves both totals at zero. An error midway ends
    // the walk and keeps what was counted so far.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from the loop's error, so that an entry whose type can't be read is skipped
        // without ending the walk.
        std::error_code sizeError;
        if (!entry->is_regular_file(sizeError)) continue;
        ++files;
        bytes += entry->file_size(sizeError);
    }
    return foundation::counted(files, "file", "files") + ", " +
           foundation::counted(bytes, "byte", "bytes");
}

std::string freetypeVersion() {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) return "unknown";
    // FreeType reports its version only through a live instance, so one is made for the question
    // and freed on return.
    const foundation::UniqueHandle<FT_LibraryRec_, FT_Done_FreeType> library(made);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library.get(), &major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace

std::map<std::string, std::string> drawingComponents() {
    // One number holds all three parts: 21301 gives 21301 / 10000 = 2, 213 % 100 = 13 and 21301 %
    // 100 = 1, so "2.13.1".
    const int fontconfig = FcGetVersion();
    std::map<std::string, std::string> components{
        {"cairo", cairo_version_string()},
        {"pango", pango_version_string()},
        {"harfbuzz", hb_version_string()},
        {"freetype", freetypeVersion()},
        {"fontconfig", std::to_string(fontconfig / 10000) + "." +
                           std::to_string(fontconfig / 100 % 100) + "." +
                           std::to_string(fontconfig % 100)},
        {"pixman", pixman_version_string()},
        {"libpng", png_get_libpng_ver(nullptr)},
    };
    for (const char* file : system_fonts::interFiles) components[file] = sizeOf(file);
    components[system_fonts::symbolFile] = sizeOf(system_fonts::symbolFile);
    components[system_fonts::notoCJKFile] = sizeOf(system_fonts::notoCJKFile);
    components[system_fonts::notoEmojiFile] = sizeOf(system_fonts::notoEmojiFile);
    // The slash sets the folder's key apart from the single files, as its value counts files too.
    components[std::string(system_fonts::notoFolder) + "/"] =
        folderSummary(system_fonts::notoFolder);
    // The bundle's own faces, under the bundle's name rather than where it was put.
    std::error_code error;
    const fs::path fonts = foundation::Bundle::main().bundlePath() / "Fonts";
    // Looks only at the folder's own entries, not below them; a bundle without this folder adds
    // none.
    for (fs::directory_iterator entry(fonts, error), end; !error && entry != end;
         entry.increment(error)) {
        components["bundle Fonts/" + entry->path().filename().string()] = sizeOf(entry->path());
    }
    return components;
}

}  // namespace ui
