#include "QuellinWidgets/platform/ui/drawing/ShapedTextCache.hpp"

#include <algorithm>

namespace ui {

std::shared_ptr<const TextLayout> ShapedTextCache::shaped(
    const FontSession& fonts, std::string_view text, const TextAttributes& attributes, double scale,
    std::optional<double> wrapWidth, bool rightToLeftLayout) {
    const PangoLanguage* language = pango_context_get_language(fonts.context());
    const PangoFontMap* fontMap = pango_context_get_font_map(fonts.context());
    // A widget has a few dozen texts at most, so a linear search costs far less than the
    // shaping it saves; the text is compared first, and differs in almost every miss.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        const Key& key = entry.key;
        return key.text == text && key.scale == scale && key.wrapWidth == wrapWidth &&
               key.rightToLeftLayout == rightToLeftLayout && key.language == language &&
               key.fontMap == fontMap && key.attributes == attributes;
    });
    if (found != entries_.end()) {
        entries_.splice(entries_.begin(), entries_, found);
        return entries_.front().layout;
    }
    auto layout = std::make_shared<const TextLayout>(fonts, text, attributes, scale, wrapWidth,
                                                     rightToLeftLayout);
    if (capacity_ == 0) return layout;
    if (entries_.size() >= capacity_) entries_.pop_back();
    entries_.push_front(
        {Key{std::string(text), attributes, scale, wrapWidth, rightToLeftLayout, language, fontMap},
         layout});
    return layout;
}

}  // namespace ui
