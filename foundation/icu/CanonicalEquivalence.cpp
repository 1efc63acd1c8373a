#include "foundation/CanonicalEquivalence.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace foundation {

namespace {

/// The text as UTF-16; nothing when its bytes are not well-formed UTF-8. Reading ill-formed
/// bytes as U+FFFD, as a display would, would make "\xFF" and "\xFE" the same text.
[[nodiscard]] std::optional<icu::UnicodeString> wellFormedText(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(utf8.data(), i, length, c);
        if (c < 0) return std::nullopt;
    }
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), length));
}

}  // namespace

bool canonicallyEquivalent(std::string_view a, std::string_view b) {
    // Equal bytes, the usual case, need no normalization.
    if (a == b) return true;
    const std::optional<icu::UnicodeString> left = wellFormedText(a);
    const std::optional<icu::UnicodeString> right = wellFormedText(b);
    if (!left || !right) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return false;
    const icu::UnicodeString leftNormalized = nfc->normalize(*left, status);
    const icu::UnicodeString rightNormalized = nfc->normalize(*right, status);
    return U_SUCCESS(status) && leftNormalized == rightNormalized;
}

}  // namespace foundation
