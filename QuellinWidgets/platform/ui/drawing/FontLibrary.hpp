#pragma once
// The fonts the renderer may use, and nothing else: Inter as the system face, the Material
// Icons face for symbols, and the custom fonts of the main bundle's `Fonts/` folder. They live
// in a private fontconfig configuration, so no font folder of the system is ever scanned.
// One library per process, created on first use (thread-safe). Pango's font map is not safe
// to share between threads, so all text work happens inside a `FontSession`, which holds the
// library exclusively for its lifetime.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"
#include "QuellinWidgets/platform/ui/Font.hpp"

namespace ui {

class FontSession;

/// The size in points of `font` at the default text size.
[[nodiscard]] double fontPointSize(const Font& font);
/// The platform's line height for `font` at the default text size, in points.
[[nodiscard]] double fontLineHeight(const Font& font);

class FontLibrary {
public:
    /// The process's library; its fonts are registered the first time this is called.
    [[nodiscard]] static FontLibrary& shared();

    /// Holds the library for this thread until the session ends.
    [[nodiscard]] FontSession session();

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

    /// The description of a bundle font by name, registered on first use; null when missing.
    /// Called only inside a session.
    [[nodiscard]] const PangoFontDescription* customDescription(const std::string& name);

    // Recursive, so that a session opened while this thread already holds one is harmless.
    std::recursive_mutex useMutex_;
    FcConfigHandle config_;
    PangoFontMapHandle fontMap_;
    CairoFontOptions fontOptions_;
    std::map<std::string, PangoFontDescriptionHandle, std::less<>> customFonts_;  // null: missing

    mutable std::mutex missingMutex_;
    std::set<std::string, std::less<>> missing_;
};

/// Exclusive use of the font library, with a Pango context set up for resolution-independent
/// measuring: sizes in points, no hinting, fractional glyph positions, so that what is measured
/// at one scale is what is drawn at any other.
class FontSession {
public:
    FontSession(FontSession&&) noexcept = default;
    FontSession& operator=(FontSession&&) noexcept = default;

    [[nodiscard]] PangoContext* context() const { return context_.get(); }
    /// The Pango description of `font` drawn at `scale` times its size.
    [[nodiscard]] PangoFontDescriptionHandle description(const Font& font, double scale) const;
    /// The symbol face at `size` points.
    [[nodiscard]] PangoFontDescriptionHandle symbolDescription(double size) const;

private:
    friend class FontLibrary;
    explicit FontSession(FontLibrary& library);

    FontLibrary* library_;
    std::unique_lock<std::recursive_mutex> lock_;
    PangoContextHandle context_;
};

}  // namespace ui
