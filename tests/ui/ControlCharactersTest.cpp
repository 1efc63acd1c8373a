// Control characters in shown texts: the lines a line limit keeps, the hard line breaks written
// as ones Pango ends a paragraph at, and the control characters that show nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"

namespace {

using namespace ui;

// Checks both the kept text and the flag that says something was lost. White space before the
// break is dropped and the ellipsis joins the last kept line, so two lines of "One\nTwo\nThree"
// become "One\nTwo…".
TEST(ControlCharacters, LineLimitKeepsTheLinesBeforeItsBreak) {
    struct Case {
        const char* name;
        std::string text;
        int maxLines;
        std::string kept;
        bool cut;
    };
    // A break at the very start leaves only the ellipsis, since the first line is empty. CR LF is
    // one break: counted as two, "One\r\nTwo" would exceed a limit of two lines.
    const Case cases[] = {
        {"no break", "Riverside loop", 1, "Riverside loop", false},
        {"LF", "First line\nSecond line", 1, "First line…", true},
        {"CR LF counts once", "First line\r\nSecond line", 1, "First line…", true},
        {"CR alone", "First line\rSecond line", 1, "First line…", true},
        {"LINE SEPARATOR", "First line\u2028Second line", 1, "First line…", true},
        {"PARAGRAPH SEPARATOR", "First line\u2029Second line", 1, "First line…", true},
        {"NEL", "First line\u0085Second line", 1, "First line…", true},
        {"VT", "First line\vSecond line", 1, "First line…", true},
        {"FF", "First line\fSecond line", 1, "First line…", true},
        {"tab is no break", "First\tline", 1, "First\tline", false},
        {"spaces before the break go", "First line  \t\nSecond line", 1, "First line…", true},
        {"only white space after the break", "First line\n \t\n", 1, "First line", false},
        {"break at the start", "\nSecond line", 1, "…", true},
        {"two lines of three", "One\nTwo\nThree", 2, "One\nTwo…", true},
        {"CR LF within the limit", "One\r\nTwo", 2, "One\r\nTwo", false},
        {"three lines allowed", "One\nTwo\nThree", 3, "One\nTwo\nThree", false},
        {"a limit below one is one", "One\nTwo", 0, "One…", true},
        {"Arabic keeps its logical order", "مرحبا بك\nفي المدينة", 1, "مرحبا بك…", true},
        {"multi-byte text around the break", "東京駅\u2028新宿", 1, "東京駅…", true},
    };
    for (const Case& c : cases) {
        const LinesKept kept = keepingLines(c.text, c.maxLines);
        EXPECT_EQ(kept.text, c.kept) << c.name;
        // The flag does not simply mean that the text changed: "First line\n \t\n" loses its blank
        // tail but is not reported as cut, because nothing visible went.
        EXPECT_EQ(kept.cut, c.cut) << c.name;
    }
}

// Each break is replaced by one of equal byte length: VT and FF take one byte and become LF, NEL
// takes two (C2 85) and becomes CR LF. Byte offsets into the rewritten text therefore still hold
// in the original.
TEST(ControlCharacters, BreaksAreWrittenAsParagraphBreaksOfTheSameLength) {
    struct Case {
        const char* name;
        std::string text, written;
    };
    // U+0090 is C2 90 and shares its first byte with NEL, so both bytes must be looked at; a lone
    // C2 at the end has no second byte and stays.
    const Case cases[] = {
        {"plain", "Walk · 2.40 km", "Walk · 2.40 km"},
        {"VT", "A\vB", "A\nB"},
        {"FF", "A\fB", "A\nB"},
        {"NEL", "A\u0085B", "A\r\nB"},
        {"LF, CR LF and the separators stay", "A\nB\r\nC\u2028D\u2029E", "A\nB\r\nC\u2028D\u2029E"},
        {"other C1 controls stay", "A\u0090B", "A\u0090B"},
        {"a lone 0xC2 at the end stays", std::string("A\xC2"), std::string("A\xC2")},
    };
    for (const Case& c : cases) {
        const std::string written = withParagraphBreaks(c.text);
        EXPECT_EQ(written, c.written) << c.name;
        // Compared with the source text, so a table row whose expected text had another length
        // would fail as well.
        EXPECT_EQ(written.size(), c.text.size()) << c.name;
    }
}

TEST(ControlCharacters, ControlsThatShowNothingAreFoundByTheirBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<ByteRange> invisible;
    };
    // The NUL case passes its length because a string built from the bare literal would end at the
    // NUL. The ESC literal is split so that "A" is not read as a hex digit.
    const Case cases[] = {
        {"none", "Walk · 2.40 km", {}},
        {"tab and breaks are not invisible", "A\tB\nC\rD\vE\fF\u0085G\u2028H", {}},
        {"BEL", "A\aB", {{1, 2}}},
        {"ESC and DEL",
         "\x1b"
         "A\x7f",
         {{0, 1}, {2, 3}}},
        {"C1", "A\u0090B\u009fC", {{1, 3}, {4, 6}}},
        {"NUL inside", std::string("A\0B", 3), {{1, 2}}},
        {"after multi-byte text", "東\aÜ", {{3, 4}}},
    };
    for (const Case& c : cases) EXPECT_EQ(invisibleControls(c.text), c.invisible) << c.name;
}

}  // namespace
