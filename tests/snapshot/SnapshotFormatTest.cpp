// The snapshot document: what decodes, what is refused, and what the encoder writes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"

namespace {

constexpr const char* kRunningExample =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";

std::optional<QuellinWidgetSnapshot> decode(std::string_view document) {
    return foundation::JSONDecoder().decode<QuellinWidgetSnapshot>(document);
}

// The running example with one member replaced (or removed, when `value` is null).
std::string withMember(const char* key, const char* value) {
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(kRunningExample);
    if (value == nullptr) {
        document.erase(key);
    } else {
        document[key] = nlohmann::ordered_json::parse(value);
    }
    return document.dump();
}

TEST(SnapshotFormat, DecodesEveryFieldOfTheExample) {
    const std::optional<QuellinWidgetSnapshot> snapshot = decode(kRunningExample);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->updatedAt.timeIntervalSinceReferenceDate, 787500000.0);
    EXPECT_EQ(snapshot->status, "Spoofing");
    EXPECT_EQ(snapshot->routeState, "running");
    EXPECT_TRUE(snapshot->hasRoute);
    EXPECT_EQ(snapshot->distance, "2.40 km");
    EXPECT_EQ(snapshot->mode, "Walk");
    EXPECT_EQ(snapshot->progress, 0.35);
    EXPECT_EQ(snapshot->remaining, 900.0);
    EXPECT_EQ(snapshot->appearance, "system");

    const std::optional<std::string> encoded = foundation::JSONEncoder().encode(*snapshot);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(decode(*encoded), snapshot);
}

TEST(SnapshotFormat, AcceptsOptionalAndExtraMembers) {
    struct Case {
        const char* name;
        std::string document;
        std::optional<double> remaining;
        double progress;
    };
    const Case cases[] = {
        {"remaining missing", withMember("remaining", nullptr), std::nullopt, 0.35},
        {"remaining null", withMember("remaining", "null"), std::nullopt, 0.35},
        {"integer progress is a number", withMember("progress", "2"), 900.0, 2.0},
        {"exponent form", withMember("progress", "3.5e-1"), 900.0, 0.35},
        {"member from a newer writer", withMember("heading", R"({"deg":[1,2]})"), 900.0, 0.35},
        {"negative progress kept unclamped", withMember("progress", "-0.5"), 900.0, -0.5},
    };
    for (const Case& c : cases) {
        const std::optional<QuellinWidgetSnapshot> snapshot = decode(c.document);
        ASSERT_TRUE(snapshot) << c.name;
        EXPECT_EQ(snapshot->remaining, c.remaining) << c.name;
        EXPECT_EQ(snapshot->progress, c.progress) << c.name;
    }
}

TEST(SnapshotFormat, RefusesDocumentsThatBreakTheFormat) {
    struct Case {
        const char* name;
        std::string document;
    };
    const Case cases[] = {
        {"remaining as text", withMember("remaining", R"("900")")},
        {"remaining as boolean", withMember("remaining", "true")},
        {"hasRoute as 1", withMember("hasRoute", "1")},
        {"hasRoute as text", withMember("hasRoute", R"("true")")},
        {"progress as text", withMember("progress", R"("0.35")")},
        {"updatedAt as date text", withMember("updatedAt", R"("2025-12-15T14:00:00Z")")},
        {"status as number", withMember("status", "5")},
        {"appearance null", withMember("appearance", "null")},
        {"appearance missing", withMember("appearance", nullptr)},
        {"updatedAt missing", withMember("updatedAt", nullptr)},
        {"mode as object", withMember("mode", R"({"name":"Walk"})")},
        {"key in other case", R"({"UpdatedAt":1,"status":"","routeState":"","hasRoute":true,)"
                              R"("distance":"","mode":"","progress":0,"appearance":""})"},
        {"top-level array", "[1,2,3]"},
        {"bare string", R"("hello")"},
        {"empty file", ""},
        {"not JSON", "updatedAt=1"},
        {"trailing garbage", std::string(kRunningExample) + "x"},
        {"two documents", std::string(kRunningExample) + kRunningExample},
        {"truncated", std::string(kRunningExample).substr(0, 60)},
        {"invalid UTF-8 in a text",
         std::string(R"({"updatedAt":1,"status":")") + "\xff" +
             R"(","routeState":"","hasRoute":true,"distance":"","mode":"",)"
             R"("progress":0,"appearance":""})"},
        {"number too large for a double",
         R"({"updatedAt":1,"status":"","routeState":"","hasRoute":true,)"
         R"("distance":"","mode":"","progress":1e400,"appearance":""})"},
    };
    for (const Case& c : cases) EXPECT_FALSE(decode(c.document)) << c.name;
}

TEST(SnapshotFormat, DistantPastSurvivesTheDocumentExactly) {
    const std::optional<QuellinWidgetSnapshot> snapshot =
        decode(withMember("updatedAt", "-63114076800"));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->updatedAt, foundation::Date::distantPast());
    EXPECT_FALSE(snapshot->hasUpdate());
}

TEST(SnapshotFormat, EncodesTheEmptySnapshotAsDocumented) {
    const std::optional<std::string> encoded =
        foundation::JSONEncoder().encode(QuellinWidgetSnapshot::empty());
    ASSERT_TRUE(encoded);
    EXPECT_EQ(
        *encoded,
        R"({"updatedAt":-63114076800,"status":"Open Quellin","routeState":"ready","hasRoute":false,)"
        R"("distance":"","mode":"Walk","progress":0,"appearance":"system"})");
    EXPECT_EQ(encoded->find("remaining"), std::string::npos);
}

TEST(SnapshotFormat, NumbersReadBackToTheSameValue) {
    const double values[] = {0.1,
                             1.0 / 3.0,
                             -0.0,
                             1e-300,
                             1.7976931348623157e308,
                             787500000.123456789,
                             9007199254740993.0,
                             -63114076800.5};
    for (double value : values) {
        QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
        snapshot.progress = value;
        snapshot.remaining = value;
        snapshot.updatedAt = foundation::Date{value};
        const std::optional<std::string> encoded = foundation::JSONEncoder().encode(snapshot);
        ASSERT_TRUE(encoded) << value;
        const std::optional<QuellinWidgetSnapshot> decoded = decode(*encoded);
        ASSERT_TRUE(decoded) << *encoded;
        EXPECT_EQ(std::signbit(decoded->progress), std::signbit(value)) << *encoded;
        EXPECT_EQ(*decoded, snapshot) << *encoded;
    }
}

TEST(SnapshotFormat, NonFiniteNumbersCannotBeEncoded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        QuellinWidgetSnapshot snapshot;
    };
    auto with = [](auto change) {
        QuellinWidgetSnapshot snapshot = QuellinWidgetSnapshot::empty();
        change(snapshot);
        return snapshot;
    };
    const Case cases[] = {
        {"NaN progress", with([&](QuellinWidgetSnapshot& s) { s.progress = nan; })},
        {"infinite progress", with([&](QuellinWidgetSnapshot& s) { s.progress = -inf; })},
        {"NaN remaining", with([&](QuellinWidgetSnapshot& s) { s.remaining = nan; })},
        {"infinite updatedAt",
         with([&](QuellinWidgetSnapshot& s) { s.updatedAt = foundation::Date{inf}; })},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(foundation::JSONEncoder().encode(c.snapshot)) << c.name;
}

TEST(SnapshotEquality, ComparesEveryFieldAsItsType) {
    const QuellinWidgetSnapshot base = *decode(kRunningExample);
    EXPECT_EQ(base, base);

    QuellinWidgetSnapshot nanProgress = base;
    nanProgress.progress = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(nanProgress, nanProgress) << "NaN is unequal even to itself";

    QuellinWidgetSnapshot noRemaining = base;
    noRemaining.remaining.reset();
    EXPECT_NE(base, noRemaining);
    EXPECT_EQ(noRemaining, noRemaining);

    QuellinWidgetSnapshot composed = base, decomposed = base;
    composed.status = "caf\xC3\xA9";     // é as one code point
    decomposed.status = "cafe\xCC\x81";  // e followed by a combining acute accent
    EXPECT_EQ(composed, decomposed) << "canonically equivalent texts are equal";

    QuellinWidgetSnapshot oneInvalidByte = base, otherInvalidByte = base;
    oneInvalidByte.status = "\xFF";
    otherInvalidByte.status = "\xFE";
    EXPECT_NE(oneInvalidByte, otherInvalidByte) << "texts that are not UTF-8 compare as bytes";
    EXPECT_EQ(oneInvalidByte, oneInvalidByte);

    QuellinWidgetSnapshot otherCase = base;
    otherCase.status = "spoofing";
    EXPECT_NE(base, otherCase);
}

TEST(SnapshotConstants, KindAndEmptyAreFixed) {
    EXPECT_EQ(QuellinWidgetSnapshot::kind(), "QuellinRouteWidget");
    EXPECT_EQ(&QuellinWidgetSnapshot::kind(), &QuellinWidgetSnapshot::kind()) << "created once";
    const QuellinWidgetSnapshot& empty = QuellinWidgetSnapshot::empty();
    EXPECT_EQ(empty.updatedAt.timeIntervalSinceReferenceDate, -63114076800.0);
    EXPECT_EQ(empty.status, "Open Quellin");
    EXPECT_EQ(empty.routeState, "ready");
    EXPECT_FALSE(empty.hasRoute);
    EXPECT_EQ(empty.distance, "");
    EXPECT_EQ(empty.mode, "Walk");
    EXPECT_EQ(empty.progress, 0.0);
    EXPECT_FALSE(empty.remaining);
    EXPECT_EQ(empty.appearance, "system");
}

}  // namespace
