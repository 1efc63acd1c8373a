// Where a long text's shaped beginning may end, never inside what shows as one character, and
// where it may be cut.

#include <gtest/gtest.h>

#include <string>

#include "QuellinWidgets/platform/ui/drawing/ClusterBoundary.hpp"
#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"

namespace {

using ui::clusterBoundaries;
using ui::clusterBoundaryAtOrAfter;

// Offsets and boundaries count bytes of UTF-8. The answer is the first boundary not before the
// offset, so an offset already on one comes back unchanged.
TEST(ClusterBoundary, NeverInsideACharacterAsDrawn) {
    // Three emoji of 4 bytes and two joiners of 3 make 18 bytes, so with "x" in front, offset 3
    // must move to 19.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one emoji
    // Each indicator takes 4 bytes and a pair makes one flag. In two flags side by side, offset 4
    // moves to 8 and offset 12 to 16: pairs are counted from the start of the run, not from the
    // offset.
    const std::string flag = "\U0001F1E9\U0001F1EA";                          // DE
    const std::string accented = "e\u0301\u0323";
    const std::string hangul = "\u1100\u1161\u11A8";  // one syllable of conjoining jamo
    std::string heavilyMarked = "a";
    // Makes one character of 1 + 300 * 2 = 601 bytes, so a search that looks only a fixed short
    // way ahead would stop inside it.
    for (int i = 0; i < 300; ++i) heavilyMarked += "\u0301";  // far past the first look
    struct Case {
        const char* name;
        std::string text;
        std::size_t offset;
        std::size_t boundary;
    };
    // An offset past the end gives the text's length. Text that is not UTF-8 gives its end too, 6
    // here, even though offset 1 lies between two plain letters. Its literal is split because "c"
    // and "d" would otherwise be read as digits of the hex escape.
    const Case cases[] = {
        {"at a boundary already", "abc", 1, 1},
        {"the start", "abc", 0, 0},
        {"inside a ZWJ sequence", "x" + family + "y", 3, 1 + family.size()},
        {"inside a flag", flag + flag, 4, flag.size()},
        {"between a flag's indicators, second flag", flag + flag, flag.size() + 4, 2 * flag.size()},
        {"inside combining marks", accented + "z", 1, accented.size()},
        {"inside a run of 300 combining marks", heavilyMarked + "z", 5, heavilyMarked.size()},
        {"inside conjoining jamo", hangul + "k", 2, hangul.size()},
        {"between CR and LF", "a\r\nb", 2, 3},
        {"inside a UTF-8 sequence", "\u00e9t\u00e9", 1, 2},
        {"no boundary before the end", "x" + family, 2, 1 + family.size()},
        {"past the end", "abc", 7, 3},
        {"not UTF-8",
         "ab\xff\xfe"
         "cd",
         1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clusterBoundaryAtOrAfter(c.text, c.offset, nullptr), c.boundary) << c.name;
    }
}

// A long text is cut where a layout of the whole would let it be cut, without that layout.
TEST(ClusterBoundary, TheBoundariesOfAWholeTextAreTheOnesItsLayoutPlacesItsCursorAt) {
    struct Case {
        const char* name;
        std::string text;
        const char* locale;
    };
    // The scripts differ in where a cursor may stand: marks, vowel signs and jamo join their base,
    // and the third regional indicator, left without a partner, stands alone.
    const Case cases[] = {
        {"Latin", "Riverside loop to the old harbour", "en_US"},
        {"Arabic", "مسار النهر إلى الميناء القديم", "ar_EG"},
        {"Hebrew with points", "שָׁלוֹם עֲלֵיכֶם", "he_IL"},
        {"Devanagari", "नदी किनारे का रास्ता पुराने बंदरगाह तक", "hi_IN"},
        {"Thai", "เส้นทางริมแม่น้ำไปท่าเรือเก่า", "th_TH"},
        {"Han", "沿河步道到旧港口的路线", "zh_CN"},
        {"Hangul, precomposed and conjoining", "강변 \u1100\u1161\u11A8 길", "ko_KR"},
        {"emoji sequences and flags",
         "Walk \U0001F6B6\U0001F3FD\u200D\u2642\uFE0F \U0001F468\u200D\U0001F469\u200D\U0001F467 "
         "\U0001F1E9\U0001F1EA\U0001F1EB",
         "en_US"},
        {"combining marks", "e\u0301\u0323 a\u0308\u0304 Z\u0351\u0352\u0353", "en_US"},
        {"every line break and a tab", "a\nb\r\nc\vd\fe\u0085f\u2028g\u2029h\ti", "en_US"},
        {"controls and zero widths",
         "a\x01"
         "b\u200B"
         "c\u200D"
         "d\u2060"
         "e\x7F",
         "en_US"},
    };
    for (const Case& c : cases) {
        // The session follows the case's locale, and its language is handed to the boundary search
        // below, so both sides work under the same language.
        const ui::FontSession fonts = ui::FontLibrary::shared().session(c.locale);
        const ui::TextLayout layout(fonts, c.text, {ui::Font::body()}, 1, std::nullopt);
        // Breaks are rewritten before the search. The rewriting keeps the byte length, so the
        // positions found can be compared directly with those of the layout, which is given the
        // original text.
        EXPECT_EQ(clusterBoundaries(ui::withParagraphBreaks(c.text),
                                    pango_context_get_language(fonts.context())),
                  layout.cutPositions())
            << c.name;
    }
}

}  // namespace
