// stringWithFormat: %d, %Nd, %0Nd and %% in ASCII digits; unknown or unfed conversions stay.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/StringFormat.hpp"

namespace {

using foundation::stringWithFormat;

// Each test compares the formatter's whole output with the expected text. Table rows carry a
// format and up to three arguments, and the helper after this struct turns a row's vector into the
// braced list the formatter is called with. The remaining tests call the formatter directly for
// what a row cannot show: the process locale, the widest width allowed, and a format with far more
// conversions than arguments.
struct Case {
    const char* format;
    std::vector<std::int64_t> arguments;
    const char* expected;
};

// A braced list has its length fixed in the source, so each argument count needs its own call. The
// default branch reads exactly three elements: a row with four would lose its last one without
// notice.
std::string format(const Case& c) {
    switch (c.arguments.size()) {
        case 0:
            return stringWithFormat(c.format, {});
        case 1:
            return stringWithFormat(c.format, {c.arguments[0]});
        case 2:
            return stringWithFormat(c.format, {c.arguments[0], c.arguments[1]});
        default:
            return stringWithFormat(c.format, {c.arguments[0], c.arguments[1], c.arguments[2]});
    }
}

TEST(StringFormatTest, FormatsTheCasesOfTheTable) {
    // The width counts the sign, and zeros go after it: -5 through %03d gives "-05", while -42
    // through %5d gets its spaces in front. An unknown conversion uses up no argument, so "%x %d"
    // with 1 gives "%x 1".
    const Case cases[] = {
        {"%d:%02d left", {15, 0}, "15:00 left"},
        {"%d:%02d left", {1440, 0}, "1440:00 left"},
        {"%d:%02d left", {0, 5}, "0:05 left"},
        {"%d:%02d left", {0, 59}, "0:59 left"},
        {"%d:%02d left", {-1, -5}, "-1:-5 left"},
        {"%d", {-5}, "-5"},
        {"%03d", {-5}, "-05"},
        {"%05d", {42}, "00042"},
        {"%5d", {42}, "   42"},
        {"%5d", {-42}, "  -42"},
        {"%2d", {12345}, "12345"},
        {"%02d", {7}, "07"},
        {"%d", {1234567}, "1234567"},
        {"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"%d", {std::numeric_limits<std::int64_t>::max()}, "9223372036854775807"},
        {"%%", {}, "%"},
        {"100%%", {}, "100%"},
        {"%d%%", {50}, "50%"},
        {"%%d", {1}, "%d"},
        {"%d and %d", {1}, "1 and %d"},
        {"%02d", {}, "%02d"},
        {"no conversions", {1}, "no conversions"},
        {"%x %d", {1}, "%x 1"},
        {"%", {1}, "%"},
        {"ends with %", {1}, "ends with %"},
        {"%-5d", {1}, "%-5d"},
        {"%d%d%d", {1, 2, 3}, "123"},
        {"", {1}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c), c.expected) << "format \"" << c.format << "\"";
}

TEST(StringFormatTest, DigitsStayAsciiWhateverTheLocale) {
    // A locale with digit grouping would write 1.234.567 through printf's ' flag or iostreams;
    // the formatter must not care. Missing locales are fine: "C" stays in force.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(stringWithFormat("%d", {1234567}), "1234567");
    // The locale belongs to the whole process, so later tests would inherit it. The name was
    // copied into a string because a later setlocale call may overwrite the text it returned.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(StringFormatTest, HugeWidthIsLeftAsWritten) {
    EXPECT_EQ(stringWithFormat("%999999999999999999999d", {1}), "%999999999999999999999d");
    EXPECT_EQ(stringWithFormat("%4097d", {1}), "%4097d");
    // 4096 is the last width that is honoured: 4095 spaces and the digit.
    EXPECT_EQ(stringWithFormat("%4096d", {1}).size(), 4096u);
}

TEST(StringFormatTest, EachArgumentAddsAtMostTheWidestWidth) {
    // However many conversions a format holds, only as many as there are arguments are filled.
    std::string widest;
    for (int i = 0; i < 10000; ++i) widest += "%04096d";
    const std::string formatted = stringWithFormat(widest, {1, 2});
    // Each conversion is seven characters long, so the format has 70,000. Two are replaced by 4096
    // characters each: 70,000 - 14 + 8,192 = 78,178.
    EXPECT_EQ(formatted.size(), widest.size() - 2 * 7 + 2 * 4096);
    EXPECT_EQ(formatted.substr(0, 4096), std::string(4095, '0') + "1");
}

}  // namespace
