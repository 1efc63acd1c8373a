// Numbers as text and as JSON numbers: the shortest form that reads back, never "-0", and whole
// numbers without a fraction only where every reader agrees on them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "foundation/NumberText.hpp"
#include "foundation/WholeNumber.hpp"

namespace {

// Two tables check two separate conversions of a double: shortestNumberText gives text for any of
// the values listed, while exactWholeNumber gives an integer or nothing. They treat negative zero
// differently: the text drops its sign, the whole number is refused.
TEST(NumberTextTest, IsTheShortestFormThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter spelling wins whichever form it has: 1e+06 takes five characters against seven
    // for 1000000. A third needs 16 digits before it reads back as the same double.
    const Case cases[] = {{6, "6"},
                          {-0.6, "-0.6"},
                          {0.85, "0.85"},
                          {-0.0, "0"},
                          {60, "60"},
                          {0.001, "0.001"},
                          {1e6, "1e+06"},
                          {1.0 / 3, "0.3333333333333333"},
                          {787500000.25, "787500000.25"}};
    for (const Case& c : cases)
        EXPECT_EQ(foundation::shortestNumberText(c.value), c.text) << c.text;
}

TEST(WholeNumberTest, OnlyNumbersEveryReaderReadsAlikeLoseTheirFraction) {
    struct Case {
        const char* name;
        double value;
        std::optional<std::int64_t> whole;
    };
    // An integer has no negative zero, so -0.0 gives nothing rather than 0. 2^53 is refused
    // although it is whole, because 2^53 + 1 rounds to the same double and the two could no longer
    // be told apart.
    const Case cases[] = {
        {"a date", 787500900.0, 787500900},
        {"a date with a fraction", 787500900.5, std::nullopt},
        {"zero", 0.0, 0},
        {"negative zero keeps its sign", -0.0, std::nullopt},
        {"the far past", -63114076800.0, -63114076800},
        {"just below 2^53", 9007199254740991.0, 9007199254740991},
        {"2^53, where doubles stop being exact", 9007199254740992.0, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"not a number", std::nan(""), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(foundation::exactWholeNumber(c.value), c.whole) << c.name;
}

}  // namespace
