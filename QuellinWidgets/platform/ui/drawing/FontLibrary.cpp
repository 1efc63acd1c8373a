#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "QuellinWidgets/platform/ui/drawing/FallbackFonts.hpp"
#include "QuellinWidgets/platform/ui/drawing/SetupTimer.hpp"
#include "QuellinWidgets/platform/ui/drawing/ShapedTextCache.hpp"
#include "QuellinWidgets/platform/ui/drawing/SystemFaces.hpp"
#include "foundation/Bundle.hpp"

namespace ui {

namespace {

// Enough for every text of a request's widgets with their trial fits, few enough that the
// shaped lines held stay far below the footprint's budget.
constexpr std::size_t kShapedTextCapacity = 64;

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

FontLibrary::FontLibrary() : shapedTexts_(std::make_unique<ShapedTextCache>(kShapedTextCapacity)) {
    const SetupTimer timer("private font set", setupMilliseconds_);
    config_ = FcConfigHandle(FcConfigCreate());
    // Every face is registered before the font map exists. Adding one later would need
    // pango_fc_font_map_config_changed(), which drops Pango's pattern cache while its matching
    // threads may still be releasing entries into it: a crash at random.
    // The bundle's faces are scanned before the fallback configuration is read, whose rules
    // turn away light, heavy and condensed faces from every file scanned after it.
    (void)addSystemFaces(config_.get());
    registerBundleFonts();
    (void)addFallbackFonts(config_.get());
    // Reads each folder's cache (or, without a current one, scans the folder and writes it).
    FcConfigBuildFonts(config_.get());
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
    return FcConfigAppFontAddFile(config_.get(), reinterpret_cast<const FcChar8*>(path.c_str())) ==
           FcTrue;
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

FontSession FontLibrary::session(std::string_view locale) {
    return FontSession(*this, locale);
}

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
        const auto path =
            bundle.pathForResource(std::filesystem::path("Fonts") / (name + extension));
        if (!path) continue;
        if (const FcPattern* pattern = applicationFontAtPath(config_.get(), path->string())) {
            description = PangoFontDescriptionHandle(
                pango_fc_font_description_from_pattern(const_cast<FcPattern*>(pattern), FALSE));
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
