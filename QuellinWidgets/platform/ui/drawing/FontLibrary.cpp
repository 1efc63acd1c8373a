#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"

#include <fcntl.h>
#include <fontconfig/fcfreetype.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "QuellinWidgets/platform/foundation/Bundle.hpp"
#include "QuellinWidgets/platform/ui/drawing/FallbackFonts.hpp"
#include "QuellinWidgets/platform/ui/drawing/SetupTimer.hpp"

namespace ui {

namespace {

// Debian's fonts-inter and fonts-material-design-icons-iconfont. Only the upright weights are
// registered: the toolkit's fonts here never ask for italics.
constexpr const char* kInterFolder = "/usr/share/fonts/opentype/inter/";
// One face per weight, so the weight asked for is the weight drawn.
constexpr std::array<const char*, 9> kInterFiles{  // by weight, 100 to 900
    "Inter-Thin.otf",   "Inter-ExtraLight.otf", "Inter-Light.otf",     "Inter-Regular.otf", "Inter-Medium.otf",
    "Inter-SemiBold.otf", "Inter-Bold.otf",     "Inter-ExtraBold.otf", "Inter-Black.otf",
};
constexpr const char* kSymbolFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// FreeType's stream callbacks over a file descriptor: a read of zero bytes is a seek, which
// succeeds inside the file.
unsigned long readFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

void closeFontFile(FT_Stream stream) {
    if (stream->descriptor.value >= 0) close(static_cast<int>(stream->descriptor.value));
    stream->descriptor.value = -1;
}

[[nodiscard]] const FcPattern* applicationFontAtPath(FcConfig* config, const std::string& path) {
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    if (fonts == nullptr) return nullptr;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            path == reinterpret_cast<const char*>(file)) {
            return fonts->fonts[i];
        }
    }
    return nullptr;
}

}  // namespace

FontLibrary& FontLibrary::shared() {
    // Never destroyed: fonts may still be in use by other static objects at exit.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

// Cairo draws glyphs with FreeType, which would otherwise map each font file a second time
// beside HarfBuzz's own mapping; with fault-around, nearly all of every file then counts in
// the process's resident memory. Read through a file descriptor, FreeType keeps only the
// tables and glyphs it actually uses.
struct FontLibrary::ReadFace {
    FT_StreamRec stream{};
    FT_Face face = nullptr;
};

void FontLibrary::ReadFaceRelease::operator()(ReadFace* face) const {
    if (face->face != nullptr) {
        FT_Done_Face(face->face);  // closes the stream, and so the file
    } else {
        closeFontFile(&face->stream);  // never handed to FreeType, or already closed by it
    }
    delete face;
}

FontLibrary::FontLibrary() {
    const SetupTimer timer("private font set", setupMilliseconds_);
    config_ = FcConfigHandle(FcConfigCreate());
    FT_Library freetype = nullptr;
    if (FT_Init_FreeType(&freetype) == 0) freetype_.reset(freetype);
    // Every face is registered before the font map exists. Adding one later would need
    // pango_fc_font_map_config_changed(), which drops Pango's pattern cache while its matching
    // threads may still be releasing entries into it: a crash at random.
    for (const char* file : kInterFiles) (void)registerFile(std::string(kInterFolder) + file);
    (void)registerFile(kSymbolFile);
    registerBundleFonts();
    (void)addFallbackFonts(config_.get());
    // Pango and Cairo use fontconfig's current configuration (Pango initialises it on a helper
    // thread as soon as a font map exists). Making ours current keeps them from loading the
    // system configuration and scanning its font folders, and lets the font map use it
    // without being handed it: handing it over makes Pango list every face of every family
    // at once, a cost that grows with the fallback faces and that no render needs.
    FcConfigSetCurrent(config_.get());

    fontMap_ = PangoFontMapHandle(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));

    // Hinting would snap glyph advances to the pixel grid of one scale; without it a text
    // measured in points keeps its width when drawn at 1x, 2x or 3x. Grey antialiasing keeps
    // the edges of glyphs free of colour, which the monochrome rendering modes rely on.
    fontOptions_ = CairoFontOptions(cairo_font_options_create());
    cairo_font_options_set_hint_style(fontOptions_.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions_.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fontOptions_.get(), CAIRO_ANTIALIAS_GRAY);
}

bool FontLibrary::registerFile(const std::string& path) {
    const SetupTimer timer(path.c_str(), setupMilliseconds_);
    if (FcConfigAppFontAddFile(config_.get(), reinterpret_cast<const FcChar8*>(path.c_str())) == FcFalse) return false;
    if (!freetype_) return true;  // Cairo then opens the file itself
    FcFontSet* fonts = FcConfigGetFonts(config_.get(), FcSetApplication);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcPattern* pattern = fonts->fonts[i];
        FcChar8* file = nullptr;
        FT_Face existing = nullptr;
        int index = 0;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
            path != reinterpret_cast<const char*>(file) ||
            FcPatternGetFTFace(pattern, FC_FT_FACE, 0, &existing) == FcResultMatch) {
            continue;
        }
        if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        std::unique_ptr<ReadFace, ReadFaceRelease> read(new ReadFace);
        read->stream.descriptor.value = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        read->stream.read = readFontFile;
        read->stream.close = closeFontFile;
        struct stat status {};
        if (read->stream.descriptor.value < 0 || fstat(static_cast<int>(read->stream.descriptor.value), &status) != 0) {
            continue;
        }
        read->stream.size = static_cast<unsigned long>(status.st_size);
        FT_Open_Args arguments{};
        arguments.flags = FT_OPEN_STREAM;
        arguments.stream = &read->stream;
        // On failure FreeType closes the stream itself (and leaves no face).
        if (FT_Open_Face(freetype_.get(), &arguments, index, &read->face) != 0) {
            read->face = nullptr;
            continue;
        }
        // Cairo takes a face given in the pattern in place of opening the file.
        if (FcPatternAddFTFace(pattern, FC_FT_FACE, read->face) == FcTrue) readFaces_.push_back(std::move(read));
    }
    return true;
}

void FontLibrary::registerBundleFonts() {
    const std::filesystem::path folder = foundation::Bundle::main().bundlePath() / "Fonts";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) && (extension == ".ttf" || extension == ".otf")) {
            (void)registerFile(entry.path().string());
        }
    }
}

FontLibrary::~FontLibrary() = default;

FontSession FontLibrary::session(std::string_view locale) { return FontSession(*this, locale); }

bool FontLibrary::customFontMissing(std::string_view name) const {
    const std::lock_guard guard(missingMutex_);
    return missing_.find(name) != missing_.end();
}

std::set<std::string, std::less<>> FontLibrary::missingCustomFonts() const {
    const std::lock_guard guard(missingMutex_);
    return missing_;
}

const PangoFontDescription* FontLibrary::customDescription(const std::string& name) {
    if (const auto known = customFonts_.find(name); known != customFonts_.end()) {
        return known->second.get();
    }
    const SetupTimer timer(name.c_str(), setupMilliseconds_);
    PangoFontDescriptionHandle description;
    const foundation::Bundle& bundle = foundation::Bundle::main();
    for (const char* extension : {".ttf", ".otf"}) {
        const auto path = bundle.pathForResource(std::filesystem::path("Fonts") / (name + extension));
        if (!path) continue;
        if (const FcPattern* pattern = applicationFontAtPath(config_.get(), path->string())) {
            description = PangoFontDescriptionHandle(pango_fc_font_description_from_pattern(
                const_cast<FcPattern*>(pattern), FALSE));
            break;
        }
    }
    if (!description) {
        const std::lock_guard guard(missingMutex_);
        missing_.insert(name);
    }
    return customFonts_.emplace(name, std::move(description)).first->second.get();
}

}  // namespace ui
