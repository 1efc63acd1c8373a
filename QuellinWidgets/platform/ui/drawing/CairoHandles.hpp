#pragma once
// Move-only owners for the Cairo, Pango and fontconfig handles the renderer uses, so that no
// handle is ever released by hand on an early return. Each owner holds one reference and
// drops it when it goes away; `get()` lends the raw handle without giving up ownership.
// A `CairoStateSaver` brackets cairo_save/cairo_restore for the life of a scope.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <utility>

namespace ui {

template <class T, void (*Release)(T*)>
class UniqueHandle {
public:
    UniqueHandle() = default;
    /// Takes over one reference to `handle` (which may be null).
    explicit UniqueHandle(T* handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    [[nodiscard]] T* get() const { return handle_; }
    [[nodiscard]] explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_ != nullptr) Release(std::exchange(handle_, nullptr));
    }

private:
    T* handle_ = nullptr;
};

namespace detail {
inline void releaseGObject(void* object) { g_object_unref(object); }
inline void releasePangoLayout(PangoLayout* layout) { releaseGObject(layout); }
inline void releasePangoContext(PangoContext* context) { releaseGObject(context); }
inline void releasePangoFontMap(PangoFontMap* map) { releaseGObject(map); }
}  // namespace detail

using CairoSurface = UniqueHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoContext = UniqueHandle<cairo_t, cairo_destroy>;
using CairoPattern = UniqueHandle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoFontOptions = UniqueHandle<cairo_font_options_t, cairo_font_options_destroy>;
using PangoLayoutHandle = UniqueHandle<PangoLayout, detail::releasePangoLayout>;
using PangoContextHandle = UniqueHandle<PangoContext, detail::releasePangoContext>;
using PangoFontMapHandle = UniqueHandle<PangoFontMap, detail::releasePangoFontMap>;
using PangoFontDescriptionHandle = UniqueHandle<PangoFontDescription, pango_font_description_free>;
using PangoAttrListHandle = UniqueHandle<PangoAttrList, pango_attr_list_unref>;
using FcConfigHandle = UniqueHandle<FcConfig, FcConfigDestroy>;
using FcPatternHandle = UniqueHandle<FcPattern, FcPatternDestroy>;

/// Saves the Cairo state now and restores it when the scope ends.
class CairoStateSaver {
public:
    explicit CairoStateSaver(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~CairoStateSaver() { cairo_restore(cr_); }
    CairoStateSaver(const CairoStateSaver&) = delete;
    CairoStateSaver& operator=(const CairoStateSaver&) = delete;

private:
    cairo_t* cr_;
};

}  // namespace ui
