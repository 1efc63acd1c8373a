// JSONEncoder: compact documents in member order, whole numbers without a fraction, numbers
// that read back exactly, and failure for NaN, the infinities and text that is not UTF-8.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "foundation/JSONDecoder.hpp"
#include "foundation/JSONEncoder.hpp"

namespace {

using foundation::JSONDecoder;
using foundation::JSONEncoder;
using foundation::KeyedEncodingContainer;

/// One number under the key "n".
struct Number {
    double value;
    // encode returns nothing, so a number that cannot be written shows only in the empty optional
    // that JSONEncoder::encode returns at the end.
    void encode(KeyedEncodingContainer& container) const { container.encode("n", value); }
};

struct Text {
    std::string value;
    void encode(KeyedEncodingContainer& container) const {
        container.encode("t", std::string_view(value));
    }
};

// One member of each kind the container takes. The order of the calls in encode is the order of
// the members in the text, so moving a line there changes the expected documents below.
struct Snapshot {
    double updatedAt;
    std::string status;
    bool hasRoute;
    double progress;
    std::optional<double> remaining;
    void encode(KeyedEncodingContainer& container) const {
        container.encode("updatedAt", updatedAt);
        container.encode("status", status);
        container.encode("hasRoute", hasRoute);
        container.encode("progress", progress);
        // An empty optional leaves the key out altogether instead of writing null. A value it does
        // hold is written like any other and can fail like any other.
        container.encodeIfPresent("remaining", remaining);
        // A member after the optional one shows that leaving it out disturbs no comma. The literal
        // must also come out as text: a const char* converts to bool more readily than to
        // std::string_view, so with only those two overloads it would be written as true.
        container.encode("appearance", "system");
    }
};

std::optional<std::string> encodeNumber(double value) {
    // The encoder is made anew for each number, so a failure in one case cannot carry over into
    // the next.
    return JSONEncoder().encode(Number{value});
}

TEST(JSONEncoderTest, WritesACompactObjectInMemberOrder) {
    const Snapshot running{787500000.0, "Spoofing", true, 0.35, 900.0};
    EXPECT_EQ(
        JSONEncoder().encode(running),
        R"({"updatedAt":787500000,"status":"Spoofing","hasRoute":true,"progress":0.35,"remaining":900,"appearance":"system"})");
}

TEST(JSONEncoderTest, AnAbsentOptionalWritesNoMember) {
    // Only the empty optional disappears; false and 0 are values and keep their members.
    const Snapshot empty{-63114076800.0, "Open Quellin", false, 0.0, std::nullopt};
    EXPECT_EQ(
        JSONEncoder().encode(empty),
        R"({"updatedAt":-63114076800,"status":"Open Quellin","hasRoute":false,"progress":0,"appearance":"system"})");
}

TEST(JSONEncoderTest, WholeNumbersHaveNoFraction) {
    struct Case {
        double value;
        const char* text;
    };
    // 9007199254740991 is 2^53 - 1, the largest value here still written as a whole number.
    // Negative zero keeps its fraction because "-0" would read back as plain zero and lose the
    // sign.
    const Case cases[] = {
        {787500000.0, R"({"n":787500000})"},
        {0.0, R"({"n":0})"},
        {2.0, R"({"n":2})"},
        {-1.0, R"({"n":-1})"},
        {-63114076800.0, R"({"n":-63114076800})"},
        {9007199254740991.0, R"({"n":9007199254740991})"},
        {-0.0, R"({"n":-0.0})"},
        {0.1, R"({"n":0.1})"},
        {0.35, R"({"n":0.35})"},
        {1.5, R"({"n":1.5})"},
    };
    for (const Case& c : cases) EXPECT_EQ(encodeNumber(c.value), c.text) << c.value;
}

TEST(JSONEncoderTest, NumbersReadBackToTheSameDouble) {
    // The values include places where too few digits would show: 1/3, the neighbour of 1.0, which
    // needs 17 significant digits, and the largest, smallest normal and smallest subnormal
    // doubles. Whole numbers from 2^53 up are here too.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             -0.0,
                             0.0,
                             787500000.0,
                             -63114076800.0,
                             9007199254740992.0,
                             9007199254740994.0,
                             -9007199254740994.0,
                             1e21,
                             1e300,
                             123456.789,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::nextafter(1.0, 2.0)};
    for (const double value : values) {
        const std::optional<std::string> text = encodeNumber(value);
        ASSERT_TRUE(text) << value;
        // Reading the text with the strict decoder also proves that the number was written in
        // valid JSON form.
        const auto members = JSONDecoder::topLevelObject(*text);
        ASSERT_TRUE(members) << *text;
        const std::optional<double> read = members->decode<double>("n");
        ASSERT_TRUE(read) << *text;
        EXPECT_EQ(*read, value) << *text;
        // EXPECT_EQ above takes -0.0 and 0.0 as equal, so the sign is compared by itself.
        EXPECT_EQ(std::signbit(*read), std::signbit(value)) << *text;
    }
}

TEST(JSONEncoderTest, NonFiniteNumbersFailTheWholeEncoding) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        EXPECT_FALSE(encodeNumber(value)) << value;
        // The bad number sits in the optional here and in the first member below. In both cases
        // good members follow it, and writing them must not make the failure forgotten.
        EXPECT_FALSE(JSONEncoder().encode(Snapshot{0, "s", true, 0.5, value}))
            << "remaining " << value;
        EXPECT_FALSE(JSONEncoder().encode(Snapshot{value, "s", true, 0.5, std::nullopt}))
            << "updatedAt " << value;
    }
}

TEST(JSONEncoderTest, TextIsEscapedAndMustBeUTF8) {
    EXPECT_EQ(JSONEncoder().encode(Text{"a\"b\\c\n\x01"}), R"({"t":"a\"b\\c\n\u0001"})");
    EXPECT_EQ(JSONEncoder().encode(Text{"caf\xc3\xa9 \xf0\x9f\x97\xba"}),
              "{\"t\":\"caf\xc3\xa9 \xf0\x9f\x97\xba\"}");
    EXPECT_EQ(JSONEncoder().encode(Text{""}), R"({"t":""})");
    EXPECT_FALSE(JSONEncoder().encode(Text{"\xff"})) << "invalid byte";
    // 0xC3 announces a second byte, and the text ends before it comes.
    EXPECT_FALSE(JSONEncoder().encode(Text{"caf\xc3"})) << "truncated sequence";
    EXPECT_FALSE(JSONEncoder().encode(Text{"\xed\xa0\x80"})) << "surrogate";
}

// The value is fine, so only the key can make this fail; 0xFF occurs nowhere in UTF-8.
struct BadKey {
    void encode(KeyedEncodingContainer& container) const { container.encode("\xff", true); }
};

TEST(JSONEncoderTest, AKeyThatIsNotUTF8Fails) {
    EXPECT_FALSE(JSONEncoder().encode(BadKey{}));
}

struct Inner {
    double y;
    void encode(KeyedEncodingContainer& container) const {
        container.encode("y", y);
        container.encode("label", "in");
    }
};

// Nested objects stand between scalar members, so each comma after a closed object and each first
// member inside one is put to the test.
struct Outer {
    Inner first;
    Inner second;
    void encode(KeyedEncodingContainer& container) const {
        container.encode("x", 1.0);
        container.encode("first", first);
        container.encode("between", true);
        container.encode("second", second);
        container.encode("z", 3.5);
    }
};

TEST(JSONEncoderTest, NestedValuesBecomeNestedObjects) {
    EXPECT_EQ(
        JSONEncoder().encode(Outer{{2.0}, {0.25}}),
        R"({"x":1,"first":{"y":2,"label":"in"},"between":true,"second":{"y":0.25,"label":"in"},"z":3.5})");
    // The number that fails is inside the first nested object, while the rest of the outer object
    // could be written.
    EXPECT_FALSE(JSONEncoder().encode(Outer{{std::nan("")}, {0.25}}))
        << "a failure inside fails the whole";
}

// Writes no member at all, so the braces have to come from the encoder and not from the first
// member.
struct Nothing {
    void encode(KeyedEncodingContainer&) const {}
};

TEST(JSONEncoderTest, AnEmptyValueIsAnEmptyObject) {
    EXPECT_EQ(JSONEncoder().encode(Nothing{}), "{}");
}

}  // namespace
