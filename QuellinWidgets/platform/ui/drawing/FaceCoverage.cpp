#include "QuellinWidgets/platform/ui/drawing/FaceCoverage.hpp"

#include <glib.h>
#include <unicode/uchar.h>

namespace ui {

bool takesNoFace(char32_t c) {
    // The characters Pango's itemizer treats as spaces when it picks faces (pango/itemize.c,
    // consider_as_space), by GLib's own character types as Pango reads them.
    const GUnicodeType type = g_unichar_type(c);
    const bool arabicFormat = (c >= 0x600 && c <= 0x6FF) || c == 0x70F || c == 0x8E2;
    return type == G_UNICODE_CONTROL || (type == G_UNICODE_FORMAT && !arabicFormat) ||
           type == G_UNICODE_SURROGATE || type == G_UNICODE_LINE_SEPARATOR ||
           type == G_UNICODE_PARAGRAPH_SEPARATOR ||
           (type == G_UNICODE_SPACE_SEPARATOR && c != 0x1680) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

bool mayMakeEmoji(char32_t c) {
    // Wider than Pango's emoji segmentation: a joiner or a variation selector in a text that
    // holds no emoji at all still counts, and costs only the fallback faces.
    const auto codepoint = static_cast<UChar32>(c);
    return u_hasBinaryProperty(codepoint, UCHAR_EMOJI_PRESENTATION) ||
           u_hasBinaryProperty(codepoint, UCHAR_EMOJI_MODIFIER_BASE) ||
           u_hasBinaryProperty(codepoint, UCHAR_EMOJI_MODIFIER) ||
           u_hasBinaryProperty(codepoint, UCHAR_REGIONAL_INDICATOR) || c == 0x200D || c == 0xFE0F ||
           c == 0x20E3 || c == 0x20E0 || (c >= 0xE0020 && c <= 0xE007F);
}

bool drawnByFaceAlone(std::string_view text, const FcCharSet* face) {
    const char* end = text.data() + text.size();
    if (face == nullptr || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return false;
    for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
        const char32_t c = g_utf8_get_char(p);
        // A joiner or a variation selector takes no face, yet it can make an emoji sequence.
        if (mayMakeEmoji(c)) return false;
        if (!takesNoFace(c) && FcCharSetHasChar(face, c) != FcTrue) return false;
    }
    return true;
}

}  // namespace ui
