// The host's request builder against the extension's own parser: every argument the host
// builds is taken, and means what the host asked for.

#include <gtest/gtest.h>

#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"
#include "contract/Request.hpp"
#include "foundation/ISO8601.hpp"

namespace {

using contract::ColorScheme;
using contract::WidgetFamily;
using widgetkit::ServedRequest;

// Puts a program name in front of the built arguments, because the builder returns only what
// follows it while the parser is given the whole list. The test below sends each group of settings
// through timelineWithPicturesArguments, this helper and parseServedRequest, then compares the
// resulting request with the settings field by field.
std::vector<std::string> withProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quellin-widgets");
    return arguments;
}

// A setting is covered only if it has its own EXPECT_EQ in the loop, so a new field in
// PictureSettings needs a line there and a value in `everything`.
TEST(RequestRoundTripTest, TheExtensionTakesEveryTimelineRequestTheHostBuilds) {
    struct Case {
        const char* name;
        contract::PictureSettings settings;
    };
    // Two families and two schemes make the builder pass lists, and the parser must return them in
    // the same order.
    contract::PictureSettings everything;
    everything.families = {WidgetFamily::systemSmall, WidgetFamily::accessoryCircular};
    everything.schemes = {ColorScheme::light, ColorScheme::dark};
    everything.scale = 3;
    everything.renderingMode = contract::RenderingMode::accented;
    everything.redacted = true;
    everything.locale = "de_DE";
    everything.timeZone = "Europe/Berlin";
    everything.textSize = contract::DynamicTypeSize::accessibility5;
    everything.layoutDirection = contract::LayoutDirection::rightToLeft;
    contract::PictureSettings leftToRight;
    leftToRight.textSize = contract::DynamicTypeSize::xSmall;
    leftToRight.layoutDirection = contract::LayoutDirection::leftToRight;
    // Lists of a single item, the counterpart to the pairs above.
    contract::PictureSettings oneFamily;
    oneFamily.families = {WidgetFamily::accessoryInline};
    oneFamily.schemes = {ColorScheme::dark};
    oneFamily.scale = 1;
    const Case cases[] = {{"the defaults", contract::PictureSettings{}},
                          {"every option", everything},
                          {"one of each", oneFamily},
                          {"the smallest size, left to right", leftToRight}};
    // The quarter second shows that the fraction survives being written as text; 0.25 is exact in
    // binary, so the dates can be compared for equality.
    const foundation::Date now{787'500'000.25};
    for (const Case& c : cases) {
        const widgetkit::ServedRequestParse parse = widgetkit::parseServedRequest(
            withProgram(contract::timelineWithPicturesArguments(c.settings, now, "/tmp/pictures")));
        // An assertion, since the next line dereferences the request; a refusal ends the test with
        // the parser's own error and skips the remaining cases.
        ASSERT_TRUE(parse.request) << c.name << ": " << parse.error;
        const ServedRequest& request = *parse.request;
        EXPECT_EQ(request.command, ServedRequest::Command::timeline) << c.name;
        EXPECT_EQ(request.picturesFolder, "/tmp/pictures") << c.name;
        EXPECT_EQ(request.now, now) << c.name;
        EXPECT_EQ(request.families, c.settings.families) << c.name;
        EXPECT_EQ(request.schemes, c.settings.schemes) << c.name;
        EXPECT_EQ(request.scale, c.settings.scale) << c.name;
        EXPECT_EQ(request.renderingMode, c.settings.renderingMode) << c.name;
        EXPECT_EQ(request.redacted, c.settings.redacted) << c.name;
        EXPECT_EQ(request.locale, c.settings.locale) << c.name;
        EXPECT_EQ(request.timeZone, c.settings.timeZone) << c.name;
        EXPECT_EQ(request.textSize, c.settings.textSize) << c.name;
        EXPECT_EQ(request.layoutDirection, c.settings.layoutDirection) << c.name;
    }
}

}  // namespace
