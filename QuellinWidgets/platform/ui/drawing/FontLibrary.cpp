#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "QuellinWidgets/platform/ui/drawing/FaceCoverage.hpp"
#include "QuellinWidgets/platform/ui/drawing/FallbackFonts.hpp"
#include "QuellinWidgets/platform/ui/drawing/SetupTimer.hpp"
#include "QuellinWidgets/platform/ui/drawing/ShapedTextCache.hpp"
#include "QuellinWidgets/platform/ui/drawing/SymbolGlyphs.hpp"
#include "QuellinWidgets/platform/ui/drawing/SystemFaces.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/Overloaded.hpp"

namespace ui {

namespace {

// Enough for every text of a request's widgets with their trial fits, few enough that the
// shaped lines held stay far below the footprint's budget.
constexpr std::size_t kShapedTextCapacity = 64;

[[nodiscard]] std::size_t indexOf(FaceSet faces) {
    return faces == FaceSet::own ? 0 : 1;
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

[[nodiscard]] const FcCharSet* charactersOf(const FcPattern* pattern) {
    FcCharSet* characters = nullptr;
    if (pattern == nullptr || FcPatternGetCharSet(const_cast<FcPattern*>(pattern), FC_CHARSET, 0,
                                                  &characters) != FcResultMatch) {
        return nullptr;
    }
    return characters;
}

[[nodiscard]] bool isFamily(const FcPattern* pattern, const char* family) {
    FcChar8* name = nullptr;
    return FcPatternGetString(const_cast<FcPattern*>(pattern), FC_FAMILY, 0, &name) ==
               FcResultMatch &&
           std::string_view(reinterpret_cast<const char*>(name)) == family;
}

}  // namespace

FontLibrary& FontLibrary::shared() {
    // Never destroyed: fonts may still be in use by other static objects at exit.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary() : shapedTexts_(std::make_unique<ShapedTextCache>(kShapedTextCapacity)) {
    // Hinting would snap glyph advances to the pixel grid of one scale; without it a text
    // measured in points keeps its width when drawn at 1x, 2x or 3x. Grey antialiasing keeps
    // the edges of glyphs free of colour, which the monochrome rendering modes rely on.
    fontOptions_ = CairoFontOptions(cairo_font_options_create());
    cairo_font_options_set_hint_style(fontOptions_.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions_.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fontOptions_.get(), CAIRO_ANTIALIAS_GRAY);
}

FcConfig* FontLibrary::configOf(FaceSet faces) {
    Faces& set = sets_[indexOf(faces)];
    if (set.config) return set.config.get();
    const SetupTimer timer(faces == FaceSet::own ? "own faces" : "fallback faces",
                           setupMilliseconds_);
    set.config = FcConfigHandle(FcConfigCreate());
    // The bundle's faces are scanned before the fallback configuration is read, whose rules
    // turn away light, heavy and condensed faces from every file scanned after it.
    (void)addSystemFaces(set.config.get());
    registerBundleFonts(set.config.get());
    if (faces == FaceSet::everyScript) (void)addFallbackFonts(set.config.get());
    // Reads each folder's cache (or, without a current one, scans the folder and writes it).
    FcConfigBuildFonts(set.config.get());
    if (faces == FaceSet::own) {
        FcFontSet* system = FcConfigGetFonts(set.config.get(), FcSetSystem);
        for (int i = 0; system != nullptr && i < system->nfont; ++i) {
            const FcCharSet* characters = charactersOf(system->fonts[i]);
            if (characters == nullptr) continue;
            if (isFamily(system->fonts[i], systemFamily)) {
                // A character counts only when every weight has it: the weight a text is
                // drawn at is Pango's choice.
                FcCharSet* common = systemCharacters_ == nullptr
                                        ? FcCharSetCopy(const_cast<FcCharSet*>(characters))
                                        : FcCharSetIntersect(systemCharacters_, characters);
                if (systemCharacters_ != nullptr) FcCharSetDestroy(systemCharacters_);
                systemCharacters_ = common;
            } else if (isFamily(system->fonts[i], symbolFamily)) {
                symbolCharacters_ = characters;
            }
        }
    }
    return set.config.get();
}

PangoFontMap* FontLibrary::fontMapOf(FaceSet faces) {
    Faces& set = sets_[indexOf(faces)];
    if (set.fontMap) return set.fontMap.get();
    FcConfig* config = configOf(faces);
    // Every face is registered before a font map exists. Adding one later would need
    // pango_fc_font_map_config_changed(), which drops Pango's pattern cache while its matching
    // threads may still be releasing entries into it: a crash at random.
    //
    // Pango and Cairo use fontconfig's current configuration (Pango initialises it on a helper
    // thread as soon as a font map exists). Making ours current keeps them from loading the
    // system configuration and scanning its font folders, and lets the font map use it without
    // being handed it: handing it over makes Pango list every face of every family at once
    // (1.3 ms even for the own faces alone), a cost that no render needs. So only one set can be
    // in use at a time: once the set of every script is made, the own faces' map is used no
    // more (`session`).
    const SetupTimer timer("font map", setupMilliseconds_);
    FcConfigSetCurrent(config);
    set.fontMap = PangoFontMapHandle(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    return set.fontMap.get();
}

bool FontLibrary::registerFile(FcConfig* config, const std::string& path) {
    const SetupTimer timer(path.c_str(), setupMilliseconds_);
    return FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
}

void FontLibrary::registerBundleFonts(FcConfig* config) {
    const std::filesystem::path folder = foundation::Bundle::main().bundlePath() / "Fonts";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file(error) && (extension == ".ttf" || extension == ".otf")) {
            (void)registerFile(config, entry.path().string());
        }
    }
}

FontLibrary::~FontLibrary() {
    if (systemCharacters_ != nullptr) FcCharSetDestroy(systemCharacters_);
}

FontSession FontLibrary::session(std::string_view locale, FaceSet faces) {
    return FontSession(*this, locale, faces);
}

FaceSet FontLibrary::inUse(FaceSet faces) const {
    return sets_[indexOf(FaceSet::everyScript)].fontMap ? FaceSet::everyScript : faces;
}

FaceSet FontLibrary::facesFor(const LayoutNode& tree) {
    const std::lock_guard lock(useMutex_);
    if (sets_[indexOf(FaceSet::everyScript)].fontMap) return FaceSet::everyScript;
    (void)configOf(FaceSet::own);
    return drawnByOwnFaces(tree) ? FaceSet::own : FaceSet::everyScript;
}

bool FontLibrary::drawnByOwnFaces(const LayoutNode& node) {
    const auto symbol = [this](std::string_view systemName) {
        return symbolCharacters_ != nullptr &&
               FcCharSetHasChar(symbolCharacters_, symbolGlyph(systemName)) == FcTrue;
    };
    const auto text = [&] {
        if (!node.shownText) return true;
        const Font font = node.style.resolvedFont();
        const FcCharSet* characters = systemCharacters_;
        if (font.customName) {
            if (const FcPattern* custom = customPattern(*font.customName))
                characters = charactersOf(custom);
        }
        // Any text may be cut, and then ends with the mark of a cut in its own face.
        return drawnByFaceAlone(*node.shownText, characters) &&
               drawnByFaceAlone(ellipsis, characters);
    };
    const bool drawn = std::visit(
        foundation::Overloaded{
            [&](const ImageElement& image) { return symbol(image.systemName); },
            [&](const LabelElement& label) { return symbol(label.systemImage) && text(); },
            [&](const auto&) { return text(); },
        },
        node.view.element());
    if (!drawn) return false;
    return std::all_of(node.children.begin(), node.children.end(),
                       [this](const LayoutNode& child) { return drawnByOwnFaces(child); }) &&
           std::all_of(node.background.begin(), node.background.end(),
                       [this](const LayoutNode& child) { return drawnByOwnFaces(child); });
}

bool FontLibrary::customFontMissing(std::string_view name) const {
    const std::lock_guard guard(missingMutex_);
    return missing_.find(name) != missing_.end();
}

std::set<std::string, std::less<>> FontLibrary::missingCustomFonts() const {
    const std::lock_guard guard(missingMutex_);
    return missing_;
}

const FcPattern* FontLibrary::customPattern(const std::string& name) {
    // The own faces' configuration holds the bundle's fonts as every set does; made when
    // asked, it costs no more than scanning the bundle's few files.
    FcConfig* config = configOf(FaceSet::own);
    const foundation::Bundle& bundle = foundation::Bundle::main();
    for (const char* extension : {".ttf", ".otf"}) {
        const auto path =
            bundle.pathForResource(std::filesystem::path("Fonts") / (name + extension));
        if (!path) continue;
        if (const FcPattern* pattern = applicationFontAtPath(config, path->string()))
            return pattern;
    }
    return nullptr;
}

const PangoFontDescription* FontLibrary::customDescription(const std::string& name) {
    if (const auto known = customFonts_.find(name); known != customFonts_.end()) {
        return known->second.get();
    }
    const SetupTimer timer(name.c_str(), setupMilliseconds_);
    PangoFontDescriptionHandle description;
    if (const FcPattern* pattern = customPattern(name)) {
        description = PangoFontDescriptionHandle(
            pango_fc_font_description_from_pattern(const_cast<FcPattern*>(pattern), FALSE));
    } else {
        const std::lock_guard guard(missingMutex_);
        missing_.insert(name);
    }
    return customFonts_.emplace(name, std::move(description)).first->second.get();
}

}  // namespace ui
