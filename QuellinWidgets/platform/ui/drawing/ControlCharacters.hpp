#pragma once
// Control characters in a shown text, as the platform treats them: a hard line break (U+000A,
// U+000B, U+000C, U+000D, U+0085, U+2028, U+2029; CR LF counts once) ends its line, and a text
// with a line limit keeps the lines before the limit's break, ending with "…" when anything
// visible came after it; a tab is white space; every other control character (C0, DEL, C1)
// shows nothing and takes no room. Pure functions on UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

/// A text cut to its first lines.
struct LinesKept {
    std::string text;
    /// True when something visible was dropped and the text ends with "…".
    bool cut = false;
};

/// The first `maxLines` lines of `text` (at least one), the last ending with "…" when any
/// later line held more than white space. A text within the limit comes back unchanged.
[[nodiscard]] LinesKept keepingLines(std::string_view text, int maxLines);

/// `text` with each hard line break written as one Pango ends a paragraph at (VT and FF as LF,
/// NEL as CR LF), byte for byte as long, so that offsets into either text agree.
[[nodiscard]] std::string withParagraphBreaks(std::string_view text);

/// A run of bytes in a text: [begin, end).
struct ByteRange {
    std::size_t begin = 0, end = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

/// Where `text` holds control characters that show nothing, one range per character.
[[nodiscard]] std::vector<ByteRange> invisibleControls(std::string_view text);

}  // namespace ui
