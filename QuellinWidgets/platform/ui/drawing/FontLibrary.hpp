#pragma once
// The fonts the renderer may use, and nothing else: Inter as the system face, Material Icons
// for symbols, the custom fonts of the main bundle's `Fonts/` folder and the Noto faces behind
// them for every other script and emoji (`FallbackFonts`), in a private fontconfig
// configuration, all registered when the library is made.
// One library per process, made on first use (thread-safe); Pango's font map is not, so text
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
#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontSession.hpp"

namespace ui {

class ShapedTextCache;

class FontLibrary {
  public:
    /// The process's library; its fonts are registered the first time this is called.
    [[nodiscard]] static FontLibrary& shared();

    /// Holds the library for this thread until the session ends. Texts are shaped for the
    /// language of `locale` (an ICU identifier; empty: no particular language).
    [[nodiscard]] FontSession session(std::string_view locale = {});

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

    /// The description of a bundle font by name; null when the bundle has no such font.
    /// Called only inside a session.
    [[nodiscard]] const PangoFontDescription* customDescription(const std::string& name);
    /// Registers every font file of the main bundle's Fonts/ folder.
    void registerBundleFonts();
    /// Adds a font file to the configuration; false when fontconfig cannot read it.
    [[nodiscard]] bool registerFile(const std::string& path);

    // Recursive, so that a session opened while this thread already holds one is harmless.
    std::recursive_mutex useMutex_;
    FcConfigHandle config_;
    PangoFontMapHandle fontMap_;
    CairoFontOptions fontOptions_;
    std::map<std::string, PangoFontDescriptionHandle, std::less<>> customFonts_;  // null: missing
    std::unique_ptr<ShapedTextCache> shapedTexts_;
    double setupMilliseconds_ = 0;  // creating the font set and registering files, so far

    mutable std::mutex missingMutex_;
    std::set<std::string, std::less<>> missing_;
};

}  // namespace ui
