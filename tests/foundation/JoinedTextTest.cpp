// Texts joined with a separator, as lists of names in messages and the texts of a picture in its
// accessibility label are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/JoinedText.hpp"

namespace {

TEST(JoinedTextTest, PutsTheSeparatorBetweenEachTwoPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* separator;
        const char* joined;
    };
    const Case cases[] = {
        {"none", {}, ", ", ""},
        {"one", {"Map"}, ", ", "Map"},
        {"several", {"Quellin", "Route running", "Map"}, ", ", "Quellin, Route running, Map"},
        {"an empty piece keeps its place", {"a", "", "b"}, ",", "a,,b"},
        {"an empty first piece too", {"", "a"}, ",", ",a"},
        {"no separator", {"a", "b"}, "", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foundation::joined(c.pieces, c.separator), c.joined) << c.name;
}

TEST(JoinedTextTest, NamesEachValueFirstWhenToldHow) {
    enum class Scheme { light, dark };
    const std::vector<Scheme> schemes{Scheme::dark, Scheme::light};
    const auto name = [](Scheme scheme) { return scheme == Scheme::dark ? "dark" : "light"; };
    EXPECT_EQ(foundation::joined(schemes, ",", name), "dark,light");
}

}  // namespace
