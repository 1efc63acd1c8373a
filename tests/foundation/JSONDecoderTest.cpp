// JSONDecoder: strict RFC 8259 documents whose top level is an object; scalar members typed,
// nested values kept only as "not a scalar", the last of repeated keys counting.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/JSONDecoder.hpp"

namespace {

using foundation::JSONDecoder;
using foundation::KeyedDecodingContainer;

// Each test hands a document to topLevelObject through this helper and gets either a container of
// members or nothing, then asks the container for members by key and type. A refused document and
// an unreadable member stay apart: the first is an empty optional from here, the second an empty
// optional from decode<T>. Tests that keep the container assert it before reading from it, since
// using an empty optional is undefined. The last test goes through JSONDecoder::decode<T> instead,
// which passes the container on to the type's own static decode function.
std::optional<KeyedDecodingContainer> decode(std::string_view document) {
    return JSONDecoder::topLevelObject(document);
}

TEST(JSONDecoderTest, ReadsTheScalarMembersOfTheTopLevelObject) {
    const auto members = decode(
        R"( {"number":2.5,"integer":900,"text":"Spoofing","yes":true,"no":false,"nothing":null} )");
    ASSERT_TRUE(members);
    EXPECT_EQ(members->decode<double>("number"), 2.5);
    // The type asked for decides, not the spelling: 900 has no fraction in the document and still
    // reads as the double 900.0.
    EXPECT_EQ(members->decode<double>("integer"), 900.0);
    EXPECT_EQ(members->decode<std::string>("text"), "Spoofing");
    EXPECT_EQ(members->decode<bool>("yes"), true);
    EXPECT_EQ(members->decode<bool>("no"), false);
    // A null member keeps its key, so contains together with decode tells null from a missing key:
    // both give no value, but only null is contained.
    EXPECT_TRUE(members->contains("nothing"));
    EXPECT_FALSE(members->decode<double>("nothing")) << "null is not a value";
    EXPECT_FALSE(members->contains("missing"));
    EXPECT_FALSE(members->contains("Number")) << "keys match case included";
}

TEST(JSONDecoderTest, TypesAreStrict) {
    const auto members =
        decode(R"({"text":"900","one":1,"flag":true,"list":[1],"object":{"a":1}})");
    ASSERT_TRUE(members);
    struct Case {
        const char* name;
        bool readable;
    };
    // Each row asks for a different type, so the reads happen here and only has_value() is kept;
    // that lets one loop check them all. No row may convert, not even where the text "900" or the
    // number 1 has an obvious counterpart.
    const Case cases[] = {
        {"number from a string", members->decode<double>("text").has_value()},
        {"bool from a number", members->decode<bool>("one").has_value()},
        {"string from a number", members->decode<std::string>("one").has_value()},
        {"number from a bool", members->decode<double>("flag").has_value()},
        {"string from a bool", members->decode<std::string>("flag").has_value()},
        {"number from an array", members->decode<double>("list").has_value()},
        {"string from an object", members->decode<std::string>("object").has_value()},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.readable) << c.name;
}

TEST(JSONDecoderTest, DecodeIfPresentTellsAbsentFromWrong) {
    const auto members = decode(R"({"remaining":null,"text":"900","value":900})");
    ASSERT_TRUE(members);
    // The result has two layers. An empty outer optional means the member has the wrong type; an
    // outer one holding an empty inner one means absent or null. The expected value is spelled out
    // in full because comparing with std::nullopt would ask about the outer layer only.
    EXPECT_EQ(members->decodeIfPresent<double>("missing"),
              std::optional<std::optional<double>>(std::optional<double>()));
    EXPECT_EQ(members->decodeIfPresent<double>("remaining"),
              std::optional<std::optional<double>>(std::optional<double>()));
    EXPECT_EQ(members->decodeIfPresent<double>("value"),
              std::optional<std::optional<double>>(900.0));
    // EXPECT_FALSE looks at the outer layer, so this passes only for the wrong type and would fail
    // if the string were reported as absent.
    EXPECT_FALSE(members->decodeIfPresent<double>("text"))
        << "a string is neither absent nor a number";
}

TEST(JSONDecoderTest, RefusesEverythingButOneValidObject) {
    struct Case {
        const char* name;
        // A view made from a plain literal ends at the first NUL, so the cases that hold one carry
        // the sv suffix, which keeps the full length. Without it, "{\"a\":1}\0" would shrink from
        // 8 bytes to the valid 7-byte document and be accepted.
        std::string_view document;
    };
    using namespace std::string_view_literals;
    // The UTF-8 cases break different rules: 0xC3 must be followed by a continuation byte and 0x28
    // is none, 0xC0 0xAF spells "/" in two bytes instead of one, and 0xED 0xA0 0x80 spells the
    // surrogate U+D800. The number 1e400 is good grammar but lies past the largest double, about
    // 1.8e308, so overflow is refused rather than read as infinity.
    const Case cases[] = {
        {"empty", ""},
        {"whitespace", " \n\t"},
        {"top-level array", "[]"},
        {"top-level array of objects", R"([{"a":1}])"},
        {"top-level string", R"("text")"},
        {"top-level number", "1"},
        {"top-level null", "null"},
        {"top-level true", "true"},
        {"trailing garbage", R"({"a":1} x)"},
        {"two documents", R"({"a":1}{"b":2})"},
        {"trailing comma", R"({"a":1,})"},
        {"unterminated", R"({"a":1)"},
        {"single quotes", R"({'a':1})"},
        {"bare key", R"({a:1})"},
        {"leading zero", R"({"a":01})"},
        {"leading plus", R"({"a":+1})"},
        {"hex number", R"({"a":0x10})"},
        {"NaN", R"({"a":NaN})"},
        {"Infinity", R"({"a":Infinity})"},
        {"number overflow", R"({"a":1e400})"},
        {"negative overflow", R"({"a":-1e400})"},
        {"comment", R"({"a":1 /* c */})"},
        {"invalid UTF-8 in a string", "{\"a\":\"\xff\"}"},
        {"invalid UTF-8 in a key", "{\"\xc3\x28\":1}"},
        {"overlong UTF-8", "{\"a\":\"\xc0\xaf\"}"},
        {"UTF-16 surrogate in UTF-8", "{\"a\":\"\xed\xa0\x80\"}"},
        {"lone escaped surrogate", R"({"a":"\ud800"})"},
        {"raw control character", "{\"a\":\"x\ny\"}"},
        {"NUL after the document", "{\"a\":1}\0"sv},
        {"garbage after a NUL", "{\"a\":1}\0{\"b\""sv},
        {"NUL inside a string", "{\"a\":\"x\0y\"}"sv},
        {"bad escape", R"({"a":"\x"})"},
        {"invalid UTF-8 outside strings", "{\"a\":1}\xff"},
        {"date text as a document", "2025-12-15T14:00:00Z"},
    };
    for (const Case& c : cases) EXPECT_FALSE(decode(c.document)) << c.name;
}

TEST(JSONDecoderTest, AcceptsValidEdgeCases) {
    struct Case {
        const char* name;
        std::string_view document;
    };
    // The raw string keeps its backslashes for the decoder to resolve, while the UTF-8 case uses
    // C++ escapes so that the decoder receives the bytes themselves.
    const Case cases[] = {
        {"empty object", "{}"},
        {"surrounding whitespace", " \r\n\t{ \"a\" : 1 } \n"},
        {"escapes", R"({"a":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"})"},
        {"UTF-8 text", "{\"caf\xc3\xa9\":\"\xf0\x9f\x97\xba\"}"},
        {"exponent", R"({"a":1E-2})"},
        {"negative zero", R"({"a":-0.0})"},
    };
    for (const Case& c : cases) EXPECT_TRUE(decode(c.document)) << c.name;
    EXPECT_EQ(decode(R"({"a":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"})")->decode<std::string>("a"),
              "\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80");
    // -0.0 == 0.0 holds, so only signbit can show that the sign survived.
    EXPECT_TRUE(std::signbit(*decode(R"({"a":-0.0})")->decode<double>("a")));
}

TEST(JSONDecoderTest, TheLastOfRepeatedKeysCounts) {
    EXPECT_EQ(decode(R"({"a":1,"a":2})")->decode<double>("a"), 2.0);
    EXPECT_EQ(decode(R"({"a":1,"b":0,"a":"text"})")->decode<std::string>("a"), "text");
    // The last value counts even when it cannot be read as the type asked for; there is no falling
    // back to the earlier 1.
    EXPECT_FALSE(decode(R"({"a":1,"a":{"x":1}})")->decode<double>("a"))
        << "an object last hides the number";
    EXPECT_EQ(decode(R"({"a":[1],"a":3})")->decode<double>("a"), 3.0);
}

TEST(JSONDecoderTest, NestedValuesAreKeptOnlyAsNotAScalar) {
    // The inner keys sit at different depths, in objects inside objects and inside an array, and
    // none of them is a key of the top level. The scalar "z" comes last to show that the decoder
    // is back at the top level once the nested values have closed.
    const auto members = decode(R"({"n":{"a":[1,{"b":2}],"c":{"d":null}},"list":[[],[{}]],"z":3})");
    ASSERT_TRUE(members);
    EXPECT_TRUE(members->contains("n"));
    EXPECT_TRUE(members->contains("list"));
    EXPECT_FALSE(members->decode<double>("n"));
    EXPECT_FALSE(members->decodeIfPresent<double>("list")) << "not a scalar is not absent either";
    // If an inner key leaked into the container it could shadow or stand in for a top-level member
    // of the same name.
    for (const char* inner : {"a", "b", "c", "d"}) EXPECT_FALSE(members->contains(inner)) << inner;
    EXPECT_EQ(members->decode<double>("z"), 3.0);
}

TEST(JSONDecoderTest, DeepNestingIsHandledWithoutRecursion) {
    // One call per level would need 100000 stack frames. The member "after" shows that the decoder
    // not only survives the depth but finds its way back to the top level.
    const std::size_t depth = 100000;
    std::string document =
        "{\"deep\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"after\":1}";
    const auto members = decode(document);
    ASSERT_TRUE(members);
    EXPECT_EQ(members->decode<double>("after"), 1.0);
    // Dropping the last character removes the brace of the top object while every array stays
    // closed, so one missing end must still be noticed after all that nesting.
    document.pop_back();
    EXPECT_FALSE(decode(document));
}

TEST(JSONDecoderTest, NumbersAreTheNearestDouble) {
    struct Case {
        const char* number;
        double expected;
    };
    // Several numbers fall between doubles. 9007199254740993 is 2^53 + 1, halfway between 2^53 and
    // 2^53 + 2, and the tie goes to the even one, 2^53. The values around 2^64 and below -2^63 do
    // not all fit a 64-bit integer, so they must not wrap or be refused. 1e-400 is too small for
    // any double and becomes 0, whereas a number too large is refused.
    const Case cases[] = {
        {"-63114076800", -63114076800.0},
        {"787500000", 787500000.0},
        {"0.35", 0.35},
        {"0.1", 0.1},
        {"2", 2.0},
        {"1e2", 100.0},
        {"-0", 0.0},
        {"9007199254740993", 9007199254740992.0},
        {"18446744073709551615", 18446744073709551615.0},
        {"18446744073709551616", 18446744073709551616.0},
        {"-9223372036854775809", -9223372036854775808.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        const auto members = decode(std::string("{\"n\":") + c.number + "}");
        ASSERT_TRUE(members) << c.number;
        // The comparison is exact, with no tolerance, but it cannot see the sign of a zero.
        EXPECT_EQ(members->decode<double>("n"), c.expected) << c.number;
    }
}

// An integer has no negative zero: "-0" is zero. A number with a fraction or an exponent is
// the nearest double, which keeps the sign of a negative zero.
TEST(JSONDecoderTest, OnlyNumbersWithFractionOrExponentReadAsNegativeZero) {
    struct Case {
        const char* number;
        bool negative;
    };
    // "-0E+5" counts as having an exponent although its value is zero. "-1e-400" is not zero as
    // written; it underflows to zero and keeps its minus sign.
    const Case cases[] = {
        {"0", false},    {"-0", false},    {"0.0", false},    {"-0.0", true},    {"-0e0", true},
        {"-0E+5", true}, {"-0.000", true}, {"-1e-400", true}, {"1e-400", false},
    };
    for (const Case& c : cases) {
        const auto members = decode(std::string("{\"n\":") + c.number + "}");
        ASSERT_TRUE(members) << c.number;
        const std::optional<double> value = members->decode<double>("n");
        ASSERT_TRUE(value) << c.number;
        EXPECT_EQ(*value, 0.0) << c.number;
        EXPECT_EQ(std::signbit(*value), c.negative) << c.number;
    }
}

// A type that decode<T> can build: x is required, while y may be absent or null.
struct Point {
    double x;
    std::optional<double> y;
    static std::optional<Point> decode(const KeyedDecodingContainer& container) {
        const auto x = container.decode<double>("x");
        const auto y = container.decodeIfPresent<double>("y");
        // !y is true only when "y" has the wrong type; absent or null gives an outer optional that
        // holds an empty one. For {"x":1,"y":null} the test passes and *y is the empty inner
        // optional, so the point has x = 1 and no y.
        if (!x || !y) return std::nullopt;
        return Point{*x, *y};
    }
};

TEST(JSONDecoderTest, DecodesATypeThroughItsDecodeFunction) {
    const JSONDecoder decoder;
    const auto point = decoder.decode<Point>(R"({"x":1,"y":null})");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 1.0);
    EXPECT_FALSE(point->y);
    EXPECT_FALSE(decoder.decode<Point>(R"({"y":2})")) << "missing x";
    EXPECT_FALSE(decoder.decode<Point>(R"({"x":1,"y":"2"})")) << "y as text";
    EXPECT_FALSE(decoder.decode<Point>(R"([{"x":1}])")) << "array";
}

}  // namespace
