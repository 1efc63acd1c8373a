#pragma once
// The fonts the renderer may use, and nothing else: Inter as the system face, Material Icons
// for symbols, the custom fonts of the main bundle's `Fonts/` folder and, when a text needs
// them, the Noto faces behind them for every other script and emoji (`FallbackFonts`), in
// private fontconfig configurations. A face set is made on its first use and kept; every face
// of a set is registered when the set is made.
// One library per process, made on first use (thread-safe); Pango's font maps are not, so text
// work happens inside a `FontSession`, which holds the library exclusively while it lives.

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/ui/Font.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontSession.hpp"

namespace ui {

class ShapedTextCache;

/// The faces a session draws with: the system's and the bundle's own, or those with the
/// fallback faces of every script and emoji behind them. A text the own faces cover
/// (`FaceCoverage`) is drawn the same in both, glyph for glyph.
enum class FaceSet { own, everyScript };

class FontLibrary {
  public:
    /// The process's library; no face is registered before a session or a question needs one.
    [[nodiscard]] static FontLibrary& shared();

    /// Holds the library for this thread until the session ends. Texts are shaped for the
    /// language of `locale` (an ICU identifier; empty: no particular language) with the faces
    /// of `faces`, which are registered now if this is their first use; once the set of every
    /// script is in use, a session of the own faces draws with it too.
    [[nodiscard]] FontSession session(std::string_view locale = {},
                                      FaceSet faces = FaceSet::everyScript);

    /// The faces that draw every text and symbol of `tree` (resolved, or laid out) as the
    /// fallback faces would: the own faces when each text's face has all its characters and
    /// the "…" of a cut, every script otherwise. Once this process uses the set of every script
    /// it is the answer for every tree, so that a picture is painted with the faces it was
    /// measured with and a process that draws many pictures keeps to one set.
    [[nodiscard]] FaceSet facesFor(const LayoutNode& tree);

    /// True once a custom font of that name was asked for and could not be found, so that it
    /// was drawn in the system face instead.
    [[nodiscard]] bool customFontMissing(std::string_view name) const;
    /// Every custom font name found missing so far, in name order.
    [[nodiscard]] std::set<std::string, std::less<>> missingCustomFonts() const;

    static constexpr const char* systemFamily = "Inter";
    static constexpr const char* symbolFamily = "Material Icons";

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

  private:
    friend class FontSession;
    FontLibrary();

    /// One face set: its configuration, and its font map once a session needs it.
    struct Faces {
        FcConfigHandle config;
        PangoFontMapHandle fontMap;
    };

    /// The set's configuration, made now if it is not yet. Inside the lock.
    [[nodiscard]] FcConfig* configOf(FaceSet faces);
    /// The set's font map, made now if it is not yet. Inside the lock.
    [[nodiscard]] PangoFontMap* fontMapOf(FaceSet faces);
    /// The set a session asking for `faces` draws with. Inside the lock.
    [[nodiscard]] FaceSet inUse(FaceSet faces) const;
    /// The description of a bundle font by name; null when the bundle has no such font.
    /// Called only inside a session.
    [[nodiscard]] const PangoFontDescription* customDescription(const std::string& name);
    /// The own faces' pattern of a bundle font by name; null when the bundle has no such font.
    [[nodiscard]] const FcPattern* customPattern(const std::string& name);
    /// True when every text and symbol of `node` and what it holds are the own faces' alone.
    [[nodiscard]] bool drawnByOwnFaces(const LayoutNode& node);
    /// Registers every font file of the main bundle's Fonts/ folder in `config`.
    void registerBundleFonts(FcConfig* config);
    /// Adds a font file to `config`; false when fontconfig cannot read it.
    [[nodiscard]] bool registerFile(FcConfig* config, const std::string& path);

    // Recursive, so that a session opened while this thread already holds one is harmless.
    std::recursive_mutex useMutex_;
    std::array<Faces, 2> sets_;  // by FaceSet
    CairoFontOptions fontOptions_;
    std::map<std::string, PangoFontDescriptionHandle, std::less<>> customFonts_;  // null: missing
    // The characters every weight of the system face has, and the symbol face's.
    FcCharSet* systemCharacters_ = nullptr;
    const FcCharSet* symbolCharacters_ = nullptr;
    std::unique_ptr<ShapedTextCache> shapedTexts_;
    double setupMilliseconds_ = 0;  // making face sets and registering files, so far

    mutable std::mutex missingMutex_;
    std::set<std::string, std::less<>> missing_;
};

}  // namespace ui
