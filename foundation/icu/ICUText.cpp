// ICU's conversions behind the locale services: a string table's bytes, UTF-16 or UTF-8, as
// Unicode scalars, and scalars back as UTF-8.

#include <unicode/unistr.h>

#include <cstddef>
#include <limits>

#include "foundation/icu/ICUFunctions.hpp"

namespace foundation::icu_backed {

// The table's text, its byte-order mark telling the encoding. Ill-formed sequences (a stray
// or overlong byte, a lone surrogate, a cut-off tail) read as U+FFFD, as Unicode recommends,
// so a damaged table still parses and yields valid text.
std::u32string decodedTableText(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return {};
    auto length = [](std::string_view part) { return static_cast<int32_t>(part.size()); };
    icu::UnicodeString text;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const std::string_view units = bytes.substr(2);
        text = icu::UnicodeString(units.data(), length(units),
                                  bytes.starts_with("\xFF\xFE") ? "UTF-16LE" : "UTF-16BE");
    } else {
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        text = icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), length(bytes)));
    }
    std::u32string scalars(static_cast<std::size_t>(text.length()), U'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = text.toUTF32(reinterpret_cast<UChar32*>(scalars.data()),
                                       static_cast<int32_t>(scalars.size()), status);
    if (U_FAILURE(status)) return {};
    scalars.resize(static_cast<std::size_t>(count));
    return scalars;
}

// Lone surrogates from escapes cannot be encoded; U+FFFD keeps the rest of the text readable
// and the result valid UTF-8 for the JSON writer and Pango.
std::string utf8(std::u32string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                  static_cast<int32_t>(text.size()))
        .toUTF8String(out);
    return out;
}

}  // namespace foundation::icu_backed
