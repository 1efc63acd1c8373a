// Which URLs the window opens: only `quellin:` links go to a handler; anything else the
// extension answers is reported and never opened. (Opening through a handler, and a desktop
// without one, are tested with the real window, whose environment names the handler.)

#include <gtest/gtest.h>

#include "host/window/LinkOpener.hpp"

namespace {

TEST(LinkOpenerTest, OnlyTheAppsOwnLinksAreOpened) {
    const struct {
        const char* url;
        bool isAppLink;
    } cases[] = {
        {"quellin://map", true},
        {"quellin://routes", true},
        {"QUELLIN://map", true},
        {"quellin:routes", true},
        {"https://example.com", false},
        {"file:///etc/passwd", false},
        {"quellinx://map", false},
        {"map", false},
        {"", false},
        {"-quellin://map", false},
        {" quellin://map", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::isAppLink(c.url), c.isAppLink) << "'" << c.url << "'";
}

TEST(LinkOpenerTest, AnotherSchemeIsReportedNotOpened) {
    host::LinkOpener opener;
    std::optional<host::LinkOpening> reported;
    opener.open("file:///etc/passwd", nullptr,
                [&](const host::LinkOpening& opening) { reported = opening; });
    ASSERT_TRUE(reported) << "told at once";
    EXPECT_EQ(reported->outcome, host::LinkOutcome::notAppLink);
    EXPECT_EQ(reported->url, "file:///etc/passwd");
    EXPECT_FALSE(reported->handlerId);
}

}  // namespace
