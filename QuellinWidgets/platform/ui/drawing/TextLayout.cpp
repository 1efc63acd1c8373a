#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"

namespace ui {

namespace {

[[nodiscard]] double points(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}
[[nodiscard]] int pangoUnits(double points) {
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

}  // namespace

TextLayout::TextLayout(const FontSession& fonts, std::string_view text,
                       const TextAttributes& attributes, double scale,
                       std::optional<double> wrapWidth, bool rightToLeftLayout)
    : layout_(pango_layout_new(fonts.context())) {
    PangoLayout* layout = layout_.get();
    const PangoFontDescriptionHandle description =
        fonts.description(attributes.font, scale, attributes.textSize);
    pango_layout_set_font_description(layout, description.get());

    const PangoAttrListHandle list(pango_attr_list_new());
    if (attributes.tracking != 0) {
        pango_attr_list_insert(
            list.get(), pango_attr_letter_spacing_new(pangoUnits(attributes.tracking * scale)));
    }
    if (attributes.monospacedDigit) {
        pango_attr_list_insert(list.get(), pango_attr_font_features_new("tnum 1"));
    }
    // Pango would draw a control character as a box with its code; the platform shows nothing
    // and gives it no room, which an empty shape does.
    for (const ByteRange& control : invisibleControls(text)) {
        const PangoRectangle nothing{0, 0, 0, 0};
        PangoAttribute* empty = pango_attr_shape_new(&nothing, &nothing);
        empty->start_index = static_cast<guint>(control.begin);
        empty->end_index = static_cast<guint>(control.end);
        pango_attr_list_insert(list.get(), empty);
    }
    // Breaks Pango does not end a line at are written as ones it does, keeping every offset.
    const std::string paragraphs = withParagraphBreaks(text);
    pango_layout_set_attributes(layout, list.get());
    pango_layout_set_text(layout, paragraphs.data(), static_cast<int>(paragraphs.size()));

    if (wrapWidth) {
        // One Pango unit of slack: a width measured from this very text must wrap it the same way.
        pango_layout_set_width(layout, static_cast<int>(std::floor(*wrapWidth * PANGO_SCALE)) + 1);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        // Pango turns the alignment round for a paragraph that reads right to left, so an
        // Arabic text stands at the right by itself; a right-to-left layout wants a Latin text
        // there too.
        if (rightToLeftLayout && pango_layout_get_direction(layout, 0) != PANGO_DIRECTION_RTL) {
            pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        }
    } else {
        pango_layout_set_width(layout, -1);
    }

    // The system face stands in for the platform's, so its lines are spaced at the platform's
    // line height for the style, and stacks of text come out as tall as on the platform. A
    // custom font brings its own ascent and descent, which the platform uses as they are.
    PangoRectangle lineLogical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &lineLogical);
    const double faceLineHeight = points(lineLogical.height);
    lineHeight_ = attributes.font.customName
                      ? faceLineHeight
                      : fontLineHeight(attributes.font, attributes.textSize) * scale;
    topInset_ = (lineHeight_ - faceLineHeight) / 2;
    pango_layout_set_spacing(layout, pangoUnits(lineHeight_ - faceLineHeight));

    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    size_ = {points(logical.width), lineHeight_ * lineCount()};
    leftInset_ = points(logical.x);
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(layout_.get());
}

int TextLayout::missingGlyphs() const {
    return pango_layout_get_unknown_glyphs_count(layout_.get());
}

bool TextLayout::hasColorGlyphs() const {
    const UniqueHandle<PangoLayoutIter, pango_layout_iter_free> iterator(
        pango_layout_get_iter(layout_.get()));
    PangoLayoutIter* iter = iterator.get();
    bool found = false;
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (run == nullptr || !PANGO_IS_FC_FONT(run->item->analysis.font)) continue;
        // Fontconfig has already told colour fonts apart; asking HarfBuzz would load tables.
        FcBool color = FcFalse;
        found = FcPatternGetBool(pango_fc_font_get_pattern(PANGO_FC_FONT(run->item->analysis.font)),
                                 FC_COLOR, 0, &color) == FcResultMatch &&
                color == FcTrue;
    } while (!found && pango_layout_iter_next_run(iter));
    return found;
}

std::vector<Rect> TextLayout::lineRects() const {
    std::vector<Rect> rects;
    const UniqueHandle<PangoLayoutIter, pango_layout_iter_free> iterator(
        pango_layout_get_iter(layout_.get()));
    int index = 0;
    do {
        // The iterator's extents place each line where its alignment puts it in the layout.
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iterator.get(), nullptr, &logical);
        rects.push_back({points(logical.x) - leftInset_, lineHeight_ * index++,
                         points(logical.width), lineHeight_});
    } while (pango_layout_iter_next_line(iterator.get()));
    return rects;
}

std::vector<int> TextLayout::cutPositions() const {
    const char* text = pango_layout_get_text(layout_.get());
    int attributeCount = 0;
    const PangoLogAttr* attributes =
        pango_layout_get_log_attrs_readonly(layout_.get(), &attributeCount);
    std::vector<int> positions;
    const char* cursor = text;
    for (int i = 0; i < attributeCount; ++i) {
        if (attributes[i].is_cursor_position) positions.push_back(static_cast<int>(cursor - text));
        if (*cursor == '\0') break;
        cursor = g_utf8_next_char(cursor);
    }
    return positions;
}

Rect TextLayout::inkBounds() const {
    PangoRectangle ink;
    pango_layout_get_extents(layout_.get(), &ink, nullptr);
    return {points(ink.x) - leftInset_, points(ink.y) + topInset_, points(ink.width),
            points(ink.height)};
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
    const CairoStateSaver saved(cr);
    cairo_move_to(cr, origin.x - leftInset_, origin.y + topInset_);
    pango_cairo_show_layout(cr, layout_.get());
}

}  // namespace ui
