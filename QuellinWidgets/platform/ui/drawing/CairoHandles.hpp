#pragma once
// The owners of the Cairo, Pango and fontconfig handles the renderer uses, each one reference
// dropped when it goes away (`foundation::UniqueHandle`); `get()` lends the raw handle.
// A `CairoStateSaver` brackets cairo_save/cairo_restore for the life of a scope.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <utility>

#include "foundation/UniqueHandle.hpp"

namespace ui {

using foundation::UniqueHandle;

using CairoSurface = UniqueHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoContext = UniqueHandle<cairo_t, cairo_destroy>;
using CairoPattern = UniqueHandle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoFontOptions = UniqueHandle<cairo_font_options_t, cairo_font_options_destroy>;
using PangoLayoutHandle = UniqueHandle<PangoLayout, g_object_unref>;
using PangoContextHandle = UniqueHandle<PangoContext, g_object_unref>;
using PangoFontMapHandle = UniqueHandle<PangoFontMap, g_object_unref>;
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
