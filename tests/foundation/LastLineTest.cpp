// The last line of a program's words, as a one-line report of why it failed keeps it.

#include <gtest/gtest.h>

#include "foundation/LastLine.hpp"

namespace {

TEST(LastLineTest, KeepsTheLastLineThatHoldsSomething) {
    struct Case {
        const char* name;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"nothing", "", ""},
        {"one line without its end", "bwrap: Can't find source path",
         "bwrap: Can't find source path"},
        {"one line with its end", "refused\n", "refused"},
        {"the last of several", "loading\nrefused: no Landlock\n", "refused: no Landlock"},
        {"empty lines and blanks after it", "first\nlast  \n\n \n", "last"},
        {"a carriage return at the end", "first\r\nlast\r\n", "last"},
        {"only line ends", "\n\n", ""},
        {"blanks before it stay", "a\n  indented\n", "  indented"},
    };
    for (const Case& c : cases) EXPECT_EQ(foundation::lastLineOf(c.text), c.line) << c.name;
}

}  // namespace
