// Which texts the system's and the bundle's own faces draw alone: every character that takes a
// face is the text face's own, and nothing can make an emoji sequence. Read against Inter's and
// Material Icons' real character sets.

#include <gtest/gtest.h>

#include <string>

#include "QuellinWidgets/platform/ui/drawing/FaceCoverage.hpp"
#include "QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp"
#include "foundation/UniqueHandle.hpp"

namespace {

using namespace ui;
using CharSet = foundation::UniqueHandle<FcCharSet, FcCharSetDestroy>;

// Reads the character set of the first face in a font file through Fontconfig. A file that cannot
// be read, or a pattern without a set, gives an empty handle, which callers must test for.
CharSet charactersOfFile(const char* file) {
    int count = 0;
    const foundation::UniqueHandle<FcPattern, FcPatternDestroy> pattern(
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file), 0, nullptr, &count));
    FcCharSet* characters = nullptr;
    if (!pattern || FcPatternGetCharSet(pattern.get(), FC_CHARSET, 0, &characters) != FcResultMatch)
        return {};
    // The set obtained above belongs to the pattern, which is released on return; the copy gives
    // the caller a reference of its own.
    return CharSet(FcCharSetCopy(characters));
}

// The file is read on the first call and the set is kept for the rest of the run. A failed read is
// kept too, as an empty handle.
const CharSet& inter() {
    static const CharSet characters = charactersOfFile(system_fonts::interFiles[3]);
    return characters;
}

TEST(FaceCoverage, TextsTheSystemFaceDrawsAlone) {
    // Stops here when the font file cannot be read; with a null set no text counts as drawn alone,
    // and the rows expecting true would fail for a misleading reason.
    ASSERT_TRUE(inter()) << system_fonts::interFiles[3];
    struct Case {
        const char* name;
        std::string text;
        bool alone;
    };
    // One character outside the face is enough to refuse the whole text, as with Latin and Chinese
    // together. Having every character is not enough either: "1" is in Inter, but with U+FE0F and
    // U+20E3 it forms a keycap emoji, and © passes alone but not when joined to another by U+200D.
    const Case cases[] = {
        {"Latin", "Route running", true},
        {"Latin with a middle dot and digits", "Walk \u00B7 2.40 km", true},
        {"a time with a narrow no-break space", "9:59\u202FAM", true},
        {"accents", "Caf\u00E9 \u00E0 c\u00F4t\u00E9, Stra\u00DFe", true},
        {"Greek", "\u0394\u03B9\u03B1\u03B4\u03C1\u03BF\u03BC\u03AE", true},
        {"Cyrillic", "\u041C\u0430\u0440\u0448\u0440\u0443\u0442", true},
        {"the mark of a cut", "\u2026", true},
        {"controls and breaks take no face", "First\tline\nSecond\u2028third\u0085", true},
        {"text-style emoji stand alone", "\u00A9 2025 \u2122", true},
        {"Chinese", "\u6CBF\u6CB3\u6B65\u9053", false},
        {"Latin and Chinese in one text", "Riverside \u6CBF\u6CB3 loop", false},
        {"Arabic", "\u0645\u0633\u0627\u0631", false},
        {"Devanagari", "\u0928\u0926\u0940", false},
        {"an emoji", "Walk \U0001F6B6", false},
        {"a base of skin tones, shown as emoji alone", "\u261D", false},
        {"a keycap of a digit Inter has", "1\uFE0F\u20E3", false},
        {"text-style emoji joined into a sequence", "\u00A9\u200D\u00A9", false},
        {"a regional indicator", "\U0001F1EF", false},
        {"a character no font has", "North \u0378 gate", false},
        {"a private-use character", "\uE55D", false},
        {"not UTF-8", "Route \xFF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawnByFaceAlone(c.text, inter().get()), c.alone) << c.name;
    }
    // A null set is allowed and answers false, even for plain Latin.
    EXPECT_FALSE(drawnByFaceAlone("Route", nullptr)) << "a face without characters";
}

// Characters that draw nothing can be left out when a text is matched against a face, so a tab or
// a joiner missing from its set does not count against it.
TEST(FaceCoverage, CharactersThatTakeNoFace) {
    struct Case {
        const char* name;
        char32_t character;
        bool takesNone;
    };
    // Being a space or a format character does not settle the answer: U+1680 and U+0600 have
    // visible glyphs, so they need a face like any letter.
    const Case cases[] = {
        {"space", U' ', true},
        {"no-break space", 0xA0, true},
        {"narrow no-break space", 0x202F, true},
        {"tab", U'\t', true},
        {"zero-width joiner", 0x200D, true},
        {"line separator", 0x2028, true},
        {"variation selector 16", 0xFE0F, true},
        {"Arabic number sign, a format character with a glyph", 0x600, false},
        {"ogham space mark, a space with a glyph", 0x1680, false},
        {"a letter", U'a', false},
    };
    for (const Case& c : cases) EXPECT_EQ(takesNoFace(c.character), c.takesNone) << c.name;
}

}  // namespace
