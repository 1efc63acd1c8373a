#include "QuellinWidgets/platform/ui/drawing/ClusterBoundary.hpp"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Characters read past the offset on the first look: a cluster seldom spans more, and a
// longer one (a base under hundreds of combining marks) widens the look until it ends.
constexpr std::size_t kFirstLookAhead = 64;

}  // namespace

std::size_t clusterBoundaryAtOrAfter(std::string_view text, std::size_t offset,
                                     PangoLanguage* language) {
    if (offset >= text.size()) return text.size();
    for (std::size_t lookAhead = kFirstLookAhead;; lookAhead *= 4) {
        // Every rule that places a boundary reads the characters before it and the one after,
        // so the boundaries strictly inside a window that starts with the text are the text's.
        const std::size_t windowEnd = std::min(text.size(), offset + lookAhead * 4);
        const char* begin = text.data();
        const char* end = nullptr;
        const bool valid = g_utf8_validate(begin, static_cast<gssize>(windowEnd), &end);
        // A window may end inside a character: it is then read up to that character.
        const std::size_t readable = static_cast<std::size_t>(end - begin);
        if (!valid && (windowEnd == text.size() || readable + 4 < windowEnd)) return text.size();
        const glong characters = g_utf8_strlen(begin, static_cast<gssize>(readable));
        std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
        pango_get_log_attrs(begin, static_cast<int>(readable), -1, language, attributes.data(),
                            static_cast<int>(attributes.size()));
        const char* cursor = begin;
        for (glong i = 0; i < characters; ++i, cursor = g_utf8_next_char(cursor)) {
            const auto at = static_cast<std::size_t>(cursor - begin);
            if (at >= offset && attributes[static_cast<std::size_t>(i)].is_cursor_position) {
                return at;
            }
        }
        if (windowEnd == text.size()) return text.size();
    }
}

std::vector<int> clusterBoundaries(std::string_view text, PangoLanguage* language) {
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    std::vector<PangoLogAttr> attributes(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, language, attributes.data(),
                        static_cast<int>(attributes.size()));
    std::vector<int> boundaries;
    const char* cursor = text.data();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].is_cursor_position)
            boundaries.push_back(static_cast<int>(cursor - text.data()));
        if (i + 1 < attributes.size()) cursor = g_utf8_next_char(cursor);
    }
    return boundaries;
}

}  // namespace ui
