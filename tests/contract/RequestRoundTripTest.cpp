// The host's request builder against the extension's own parser: every argument the host
// builds is taken, and means what the host asked for.

#include <gtest/gtest.h>

#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"
#include "contract/Request.hpp"
#include "foundation/ISO8601.hpp"

namespace {

using widgetkit::ServedRequest;

std::vector<std::string> withProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quellin-widgets");
    return arguments;
}

TEST(RequestRoundTripTest, TheExtensionTakesEveryTimelineRequestTheHostBuilds) {
    struct Case {
        const char* name;
        contract::PictureSettings settings;
    };
    contract::PictureSettings everything;
    everything.families = {"systemSmall", "accessoryCircular"};
    everything.schemes = {"light", "dark"};
    everything.scale = 3;
    everything.renderingMode = "accented";
    everything.redacted = true;
    everything.locale = "de_DE";
    everything.timeZone = "Europe/Berlin";
    everything.textSize = "accessibility5";
    everything.layoutDirection = "rightToLeft";
    contract::PictureSettings leftToRight;
    leftToRight.textSize = "xSmall";
    leftToRight.layoutDirection = "leftToRight";
    contract::PictureSettings oneFamily;
    oneFamily.families = {"accessoryInline"};
    oneFamily.schemes = {"dark"};
    oneFamily.scale = 1;
    const Case cases[] = {{"the defaults", contract::PictureSettings{}},
                          {"every option", everything},
                          {"one of each", oneFamily},
                          {"the smallest size, left to right", leftToRight}};
    const foundation::Date now{787'500'000.25};
    for (const Case& c : cases) {
        const widgetkit::ServedRequestParse parse = widgetkit::parseServedRequest(
            withProgram(contract::timelineWithPicturesArguments(c.settings, now, "/tmp/pictures")));
        ASSERT_TRUE(parse.request) << c.name << ": " << parse.error;
        const ServedRequest& request = *parse.request;
        EXPECT_EQ(request.command, ServedRequest::Command::timeline) << c.name;
        EXPECT_EQ(request.picturesFolder, "/tmp/pictures") << c.name;
        EXPECT_EQ(request.now, now) << c.name;
        std::vector<std::string> families, schemes;
        for (const widgetkit::WidgetFamily family : request.families)
            families.emplace_back(widgetkit::familyName(family));
        for (const ui::ColorScheme scheme : request.schemes)
            schemes.emplace_back(ui::colorSchemeNames.nameOf(scheme));
        EXPECT_EQ(families, c.settings.families) << c.name;
        EXPECT_EQ(schemes, c.settings.schemes) << c.name;
        EXPECT_EQ(request.scale, c.settings.scale) << c.name;
        EXPECT_EQ(request.renderingMode ? std::optional<std::string>(
                                              ui::renderingModeNames.nameOf(*request.renderingMode))
                                        : std::nullopt,
                  c.settings.renderingMode)
            << c.name;
        EXPECT_EQ(request.redacted, c.settings.redacted) << c.name;
        EXPECT_EQ(request.locale, c.settings.locale) << c.name;
        EXPECT_EQ(request.timeZone, c.settings.timeZone) << c.name;
        EXPECT_EQ(ui::dynamicTypeSizeNames.nameOf(request.textSize), c.settings.textSize) << c.name;
        EXPECT_EQ(request.layoutDirection
                      ? std::optional<std::string>(
                            ui::layoutDirectionNames.nameOf(*request.layoutDirection))
                      : std::nullopt,
                  c.settings.layoutDirection)
            << c.name;
    }
}

TEST(RequestRoundTripTest, TheExtensionTakesTheTapTheHostBuilds) {
    contract::PictureSettings settings;
    settings.locale = "en_GB";
    settings.textSize = "accessibility3";
    settings.layoutDirection = "rightToLeft";
    const foundation::Date askedAt{787'500'000};
    const widgetkit::ServedRequestParse parse = widgetkit::parseServedRequest(withProgram(
        contract::tapArguments(settings, "systemMedium", "dark", {300.5, 140.25}, 1, askedAt)));
    ASSERT_TRUE(parse.request) << parse.error;
    const ServedRequest& request = *parse.request;
    EXPECT_EQ(request.command, ServedRequest::Command::tap);
    ASSERT_EQ(request.families.size(), 1u);
    EXPECT_EQ(request.families[0], widgetkit::WidgetFamily::systemMedium);
    EXPECT_EQ(request.scheme(), ui::ColorScheme::dark);
    EXPECT_EQ(request.tapPoint.x, 300.5);
    EXPECT_EQ(request.tapPoint.y, 140.25);
    EXPECT_EQ(request.entrySource, ServedRequest::EntrySource::timelineIndex);
    EXPECT_EQ(request.timelineIndex, 1u);
    EXPECT_EQ(request.now, askedAt);
    EXPECT_EQ(request.locale, "en_GB");
    EXPECT_EQ(request.textSize, ui::DynamicTypeSize::accessibility3)
        << "taps follow the layout drawn";
    EXPECT_EQ(request.layoutDirection, ui::LayoutDirection::rightToLeft);
}

}  // namespace
