#pragma once
// Texts already shaped in this process, kept for reuse. A widget's layout measures each text,
// then its painter draws the same text at the same scale once for every band of the picture,
// and a request draws the same texts again in other families and schemes: shaping them anew
// gives the same answer every time. Holds the most recently used `capacity` layouts.
// Not thread-safe by itself: the font library owns one and reaches it only inside a session,
// whose lock guards it. A layout handed out stays valid while the caller keeps it, even once
// the cache has let it go; it must still be used and released inside a session.

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

namespace ui {

class ShapedTextCache {
  public:
    explicit ShapedTextCache(std::size_t capacity) : capacity_(capacity) {}

    /// `text` as `TextLayout` shapes it with these arguments in `fonts`, shaped now or taken
    /// from an earlier call with equal arguments in a session of the same language and faces.
    [[nodiscard]] std::shared_ptr<const TextLayout> shaped(
        const FontSession& fonts, std::string_view text, const TextAttributes& attributes,
        double scale, std::optional<double> wrapWidth, bool rightToLeftLayout);

  private:
    struct Key {
        std::string text;
        TextAttributes attributes;
        double scale = 1;
        std::optional<double> wrapWidth;
        bool rightToLeftLayout = false;
        // Interned by Pango, so equal languages are the same pointer; null: none set.
        const PangoLanguage* language = nullptr;
        // The font map of the session's faces: a layout keeps the fonts of its own.
        const PangoFontMap* fontMap = nullptr;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const TextLayout> layout;
    };

    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace ui
