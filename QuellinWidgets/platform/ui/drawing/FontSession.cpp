#include "QuellinWidgets/platform/ui/drawing/FontSession.hpp"

#include <pango/pangocairo.h>

#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/drawing/ClusterBoundary.hpp"
#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"
#include "QuellinWidgets/platform/ui/drawing/FallbackFonts.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontWeights.hpp"
#include "QuellinWidgets/platform/ui/drawing/ShapedTextCache.hpp"

namespace ui {

FontSession::FontSession(FontLibrary& library, std::string_view locale, FaceSet faces)
    : library_(&library),
      lock_(library.useMutex_),
      context_(pango_font_map_create_context(library.fontMapOf(library.inUse(faces)))) {
    pango_cairo_context_set_font_options(context_.get(), library.fontOptions_.get());
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
    // Without a language Pango would take the process's, which is not the widget's: the
    // language decides the fallback face of a Han character (Japanese or Chinese forms, those
    // of Taiwan or Hong Kong) and the line breaking of scripts without spaces.
    if (const std::string tag = fallbackLanguageTag(locale); !tag.empty()) {
        pango_context_set_language(context_.get(), pango_language_from_string(tag.c_str()));
    }
}

PangoFontDescriptionHandle FontSession::description(const Font& font, double scale,
                                                    DynamicTypeSize textSize) const {
    PangoFontDescriptionHandle description;
    const PangoFontDescription* custom =
        font.customName ? library_->customDescription(*font.customName) : nullptr;
    if (custom != nullptr) {
        // The bundle's face keeps the weight of its file unless the view asks for another.
        description = PangoFontDescriptionHandle(pango_font_description_copy(custom));
        if (font.explicitWeight)
            pango_font_description_set_weight(description.get(), pangoWeight(*font.explicitWeight));
    } else {
        // The system face, also where a bundle font is missing: at the weight the font promises.
        description = PangoFontDescriptionHandle(pango_font_description_new());
        pango_font_description_set_family(description.get(), FontLibrary::systemFamily);
        pango_font_description_set_weight(description.get(), pangoWeight(drawnWeight(font)));
    }
    pango_font_description_set_absolute_size(description.get(),
                                             fontPointSize(font, textSize) * scale * PANGO_SCALE);
    return description;
}

PangoFontDescriptionHandle FontSession::symbolDescription(double size) const {
    PangoFontDescriptionHandle description(pango_font_description_new());
    pango_font_description_set_family(description.get(), FontLibrary::symbolFamily);
    pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
    return description;
}

std::shared_ptr<const TextLayout> FontSession::shaped(std::string_view text,
                                                      const TextAttributes& attributes,
                                                      double scale, std::optional<double> wrapWidth,
                                                      bool rightToLeftLayout) const {
    return library_->shapedTexts_->shaped(*this, text, attributes, scale, wrapWidth,
                                          rightToLeftLayout);
}

const std::vector<int>& FontSession::cutPositions(std::string_view text) const {
    if (const auto known = cutPositions_.find(text); known != cutPositions_.end())
        return known->second;
    // Breaks Pango does not end a line at are written as ones it does, as a layout writes them.
    return cutPositions_
        .emplace(std::string(text), clusterBoundaries(withParagraphBreaks(text),
                                                      pango_context_get_language(context_.get())))
        .first->second;
}

}  // namespace ui
