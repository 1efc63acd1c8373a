// Text equality: canonically equivalent UTF-8 texts are equal; text that is not UTF-8 equals
// only its very bytes.

#include <gtest/gtest.h>

#include <string>

#include "foundation/CanonicalEquivalence.hpp"

namespace {

// Compares pairs of byte strings from one table and expects the same answer with the arguments
// swapped. Valid UTF-8 is compared by canonical form, but a single invalid byte on either side
// leaves only byte-for-byte equality.
TEST(CanonicalEquivalence, EquivalentTextsAreEqualAndOthersAreNot) {
    struct Case {
        const char* name;
        std::string a, b;
        bool equal;
    };
    // The composed accent is U+00E9, the decomposed one `e` followed by U+0301. The two marks
    // U+0301 and U+0323 attach above and below the letter, so canonical ordering brings both
    // sequences to one form. Texts with a NUL are built with a length, because a plain literal
    // would stop at the NUL and become "a".
    const Case cases[] = {
        {"the same ASCII", "Spoofing", "Spoofing", true},
        {"both empty", "", "", true},
        {"ASCII differing in case", "Spoofing", "spoofing", false},
        {"ASCII differing in a trailing space", "Walk", "Walk ", false},
        {"composed and decomposed accent", "caf\xC3\xA9", "cafe\xCC\x81", true},
        {"Hangul syllable and its jamo", "\xEA\xB0\x80", "\xE1\x84\x80\xE1\x85\xA1", true},
        {"combining marks in either order", "a\xCC\x81\xCC\xA3", "a\xCC\xA3\xCC\x81", true},
        {"angstrom sign and A with ring", "\xE2\x84\xAB", "\xC3\x85", true},
        {"compatibility forms are not canonical", "\xEF\xAC\x81", "fi", false},
        {"different letters", "caf\xC3\xA9", "caf\xC3\xA8", false},
        {"an embedded NUL counts", std::string("a\0b", 3), "ab", false},
        {"the same NUL-bearing text", std::string("a\0b", 3), std::string("a\0b", 3), true},
        {"the same invalid bytes", "\xFF", "\xFF", true},
        {"different invalid bytes", "\xFF", "\xFE", false},
        {"invalid bytes and the replacement character", "\xFF", "\xEF\xBF\xBD", false},
        {"a cut-off sequence and its replacement", "caf\xC3", "caf\xEF\xBF\xBD", false},
        {"an overlong slash and a slash", "\xC0\xAF", "/", false},
        {"an encoded surrogate and the replacement character", "\xED\xA0\x80", "\xEF\xBF\xBD",
         false},
        {"invalid text beside equivalent text", "caf\xC3\xA9\xFF", "cafe\xCC\x81\xFF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foundation::canonicallyEquivalent(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(foundation::canonicallyEquivalent(c.b, c.a), c.equal) << c.name << ", swapped";
    }
}

}  // namespace
