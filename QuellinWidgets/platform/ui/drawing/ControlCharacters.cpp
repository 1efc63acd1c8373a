#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"

#include <algorithm>
#include <optional>

#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"

namespace ui {

namespace {

/// The length in bytes of the hard line break that starts at `at`, or nothing. Every byte
/// looked at opens its character: none of these sequences can start inside another one.
[[nodiscard]] std::optional<std::size_t> lineBreakAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    switch (byte(at)) {
        case 0x0D:
            return byte(at + 1) == 0x0A ? 2 : 1;  // CR LF is one break
        case 0x0A:
        case 0x0B:
        case 0x0C:
            return 1;
        case 0xC2:
            return byte(at + 1) == 0x85 ? std::optional<std::size_t>(2) : std::nullopt;  // NEL
        case 0xE2:  // LINE SEPARATOR, PARAGRAPH SEPARATOR
            return byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)
                       ? std::optional<std::size_t>(3)
                       : std::nullopt;
        default:
            return std::nullopt;
    }
}

/// True when the byte can open a hard line break: LF, VT, FF, CR, or the first byte of NEL,
/// LINE SEPARATOR and PARAGRAPH SEPARATOR. Scans step over every other byte at once, which
/// keeps a long text's scan to a few hundred microseconds.
[[nodiscard]] bool mayOpenLineBreak(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x0A && byte <= 0x0D) || byte == 0xC2 || byte == 0xE2;
}

/// The first place at or after `from` where a hard line break may start, or the text's end.
[[nodiscard]] std::size_t nextPossibleLineBreak(std::string_view text, std::size_t from) {
    while (from < text.size() && !mayOpenLineBreak(text[from])) ++from;
    return from;
}

/// True when `text` shows nothing: only spaces, tabs and hard line breaks.
[[nodiscard]] bool showsNothing(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (const auto length = lineBreakAt(text, i)) {
            i += *length;
        } else if (text[i] == ' ' || text[i] == '\t') {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string withParagraphBreaks(std::string_view text) {
    std::string written(text);
    for (std::size_t i = nextPossibleLineBreak(written, 0); i < written.size();
         i = nextPossibleLineBreak(written, i + 1)) {
        const auto length = lineBreakAt(written, i);
        if (!length) continue;
        if (written[i] == '\v' || written[i] == '\f') {
            written[i] = '\n';
        } else if (static_cast<unsigned char>(written[i]) == 0xC2) {  // NEL, two bytes like CR LF
            written[i] = '\r';
            written[i + 1] = '\n';
        }
        i += *length - 1;
    }
    return written;
}

std::vector<ByteRange> invisibleControls(std::string_view text) {
    std::vector<ByteRange> ranges;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (lineBreakAt(text, i) || byte == '\t') continue;
        if (byte < 0x20 || byte == 0x7F) {
            ranges.push_back({i, i + 1});
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            ranges.push_back({i, i + 2});  // C1 (NEL, a line break, was passed over above)
            ++i;
        }
    }
    return ranges;
}

LinesKept keepingLines(std::string_view text, int maxLines) {
    int breaksLeft = std::max(1, maxLines);
    for (std::size_t i = nextPossibleLineBreak(text, 0); i < text.size();
         i = nextPossibleLineBreak(text, i)) {
        const auto length = lineBreakAt(text, i);
        if (!length) {
            ++i;
            continue;
        }
        if (--breaksLeft > 0) {
            i += *length;
            continue;
        }
        std::string_view kept = text.substr(0, i);
        if (showsNothing(text.substr(i))) return {std::string(kept), false};
        // As at a cut for width, the mark follows the last visible character.
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) kept.remove_suffix(1);
        return {std::string(kept) + ellipsis, true};
    }
    return {std::string(text), false};
}

}  // namespace ui
