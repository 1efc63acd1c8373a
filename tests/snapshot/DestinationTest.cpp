// Deep links: building them, and accepting back exactly the links of the format.

#include <gtest/gtest.h>

#include <unordered_set>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"

namespace {

using Destination = QuellinWidgetDestination;

std::optional<Destination> fromText(const char* text) {
    const std::optional<foundation::URL> url = foundation::URL::fromString(text);
    return url ? Destination::fromURL(*url) : std::nullopt;
}

TEST(Destination, BuildsLinksThatParseBackToTheSameCase) {
    for (Destination destination :
         {Destination(Destination::map), Destination(Destination::routes)}) {
        EXPECT_EQ(destination.url().absoluteString(),
                  "quellin://" + std::string(destination.rawValue()));
        EXPECT_EQ(Destination::fromURL(destination.url()), destination) << destination.rawValue();
        EXPECT_EQ(Destination::fromRawValue(destination.rawValue()), destination);
    }
    EXPECT_EQ(Destination(Destination::map).url().absoluteString(), "quellin://map");
    EXPECT_EQ(Destination(Destination::routes).url().absoluteString(), "quellin://routes");
}

TEST(Destination, RawValuesAreCaseSensitive) {
    EXPECT_FALSE(Destination::fromRawValue("Map"));
    EXPECT_FALSE(Destination::fromRawValue("map "));
    EXPECT_FALSE(Destination::fromRawValue(""));
    EXPECT_EQ(fromText("Quellin://Map"), Destination(Destination::map));
}

TEST(Destination, ParsesLinks) {
    struct Case {
        const char* link;
        std::optional<Destination> destination;
    };
    const Case cases[] = {
        {"quellin://map", Destination::map},
        {"quellin://routes", Destination::routes},
        {"QUELLIN://ROUTES", Destination::routes},
        {"Quellin://Map", Destination::map},
        {"quellin://map/", Destination::map},
        {"quellin://map/extra", std::nullopt},
        {"quellin://map//", std::nullopt},
        {"quellin://map?x=1", std::nullopt},
        {"quellin://map?", std::nullopt},
        {"quellin://map#top", std::nullopt},
        {"quellin://map#", std::nullopt},
        {"quellin://map:80", std::nullopt},
        {"quellin://map:", std::nullopt},
        {"quellin://user@map", std::nullopt},
        {"quellin://user:secret@map", std::nullopt},
        {"quellin://@map", std::nullopt},
        {"quellin:map", std::nullopt},
        {"quellin:///map", std::nullopt},
        {"quellin://settings", std::nullopt},
        {"quellin://", std::nullopt},
        {"https://map", std::nullopt},
        {"quellinx://map", std::nullopt},
        {"map", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(fromText(c.link), c.destination) << c.link;
}

TEST(Destination, EqualityAndHashingFollowTheCase) {
    std::unordered_set<Destination> set{Destination::map, Destination::routes, Destination::map};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_NE(Destination(Destination::map), Destination(Destination::routes));
}

}  // namespace
