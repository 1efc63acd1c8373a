// The window's menu choices and the pictures they ask for: families kept in the extension's
// order and never all hidden, the scheme chosen or the desktop's, the monitor's scale kept
// within what the extension draws, and the rendering mode and locked view passed on.

#include <gtest/gtest.h>

#include "host/window/WindowChoices.hpp"

namespace {

using contract::ColorScheme;
using contract::PictureSettings;
using contract::WidgetFamily;
using host::SchemeChoice;
using host::WindowChoices;
using Families = std::vector<WidgetFamily>;

// The list holds the families that are shown, not the hidden ones; the other choices keep their
// defaults.
WindowChoices showing(Families families) {
    WindowChoices choices;
    choices.families = std::move(families);
    return choices;
}

TEST(WindowChoicesTest, FamiliesKeepTheExtensionsOrderAndOneAlwaysStays) {
    struct Case {
        const char* name;
        Families before;
        WidgetFamily family;
        bool shown;
        Families after;
    };
    const Case cases[] = {
        {"hide one",
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::accessoryInline},
         WidgetFamily::systemMedium,
         false,
         {WidgetFamily::systemSmall, WidgetFamily::accessoryInline}},
        {"show one back in its place",
         {WidgetFamily::systemSmall, WidgetFamily::accessoryInline},
         WidgetFamily::systemMedium,
         true,
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::accessoryInline}},
        {"show one already shown",
         {WidgetFamily::systemMedium},
         WidgetFamily::systemMedium,
         true,
         {WidgetFamily::systemMedium}},
        {"hide one not shown",
         {WidgetFamily::systemMedium},
         WidgetFamily::systemSmall,
         false,
         {WidgetFamily::systemMedium}},
        {"hide the last one",
         {WidgetFamily::accessoryCircular},
         WidgetFamily::accessoryCircular,
         false,
         {WidgetFamily::accessoryCircular}},
        {"an undeclared family",
         {WidgetFamily::systemSmall},
         WidgetFamily::systemLarge,
         true,
         {WidgetFamily::systemSmall}},
        {"every family from nothing hidden",
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::accessoryInline,
          WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular},
         WidgetFamily::accessoryRectangular,
         true,
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::accessoryInline,
          WidgetFamily::accessoryCircular, WidgetFamily::accessoryRectangular}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showing(c.before).withFamily(c.family, c.shown).families, c.after) << c.name;
    }
}

TEST(WindowChoicesTest, TheSchemeIsTheChosenOneOrTheDesktops) {
    struct Case {
        SchemeChoice choice;
        ColorScheme desktop;
        ColorScheme shown;
    };
    const Case cases[] = {
        {SchemeChoice::desktop, ColorScheme::light, ColorScheme::light},
        {SchemeChoice::desktop, ColorScheme::dark, ColorScheme::dark},
        {SchemeChoice::light, ColorScheme::dark, ColorScheme::light},
        {SchemeChoice::dark, ColorScheme::light, ColorScheme::dark},
        {SchemeChoice::dark, ColorScheme::dark, ColorScheme::dark},
    };
    for (const Case& c : cases) {
        WindowChoices choices;
        choices.scheme = c.choice;
        const std::string name = std::string(host::schemeChoiceNames.nameOf(c.choice)) + " on a " +
                                 std::string(contract::colorSchemeNames.nameOf(c.desktop)) +
                                 " desktop";
        EXPECT_EQ(choices.schemeShown(c.desktop), c.shown) << name;
        EXPECT_EQ(choices.pictureSettings({}, c.desktop, 2).schemes,
                  std::vector<ColorScheme>{c.shown})
            << name;
    }
}

TEST(WindowChoicesTest, PicturesAreAskedAtTheMonitorsScaleWithinOneToThree) {
    const struct {
        int monitor;
        int pictures;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(host::pictureScaleFor(c.monitor), c.pictures) << "monitor scale " << c.monitor;
        EXPECT_EQ(WindowChoices{}.pictureSettings({}, ColorScheme::light, c.monitor).scale,
                  c.pictures)
            << "monitor scale " << c.monitor;
    }
}

TEST(WindowChoicesTest, TheOtherChoicesArePassedOnAndTheBaseKept) {
    contract::PictureSettings base;
    base.locale = "de_DE";
    base.timeZone = "Europe/Berlin";
    base.schemes = {ColorScheme::light, ColorScheme::dark};
    WindowChoices choices = showing({WidgetFamily::systemMedium, WidgetFamily::accessoryCircular});
    choices.renderingMode = contract::RenderingMode::accented;
    choices.locked = true;
    choices.textSize = contract::DynamicTypeSize::accessibility2;
    choices.layoutDirection = contract::LayoutDirection::rightToLeft;
    const contract::PictureSettings asked = choices.pictureSettings(base, ColorScheme::dark, 3);
    EXPECT_EQ(asked.textSize, contract::DynamicTypeSize::accessibility2);
    EXPECT_EQ(asked.layoutDirection, contract::LayoutDirection::rightToLeft);
    EXPECT_EQ(asked.families,
              (Families{WidgetFamily::systemMedium, WidgetFamily::accessoryCircular}));
    EXPECT_EQ(asked.schemes, std::vector<ColorScheme>{ColorScheme::dark}) << "one scheme at a time";
    EXPECT_EQ(asked.scale, 3);
    EXPECT_EQ(asked.renderingMode, contract::RenderingMode::accented);
    EXPECT_TRUE(asked.redacted);
    EXPECT_EQ(asked.locale, "de_DE");
    EXPECT_EQ(asked.timeZone, "Europe/Berlin");

    choices.renderingMode.reset();
    choices.locked = false;
    const contract::PictureSettings plain = choices.pictureSettings(base, ColorScheme::dark, 3);
    EXPECT_FALSE(plain.renderingMode) << "the extension's own mode per family";
    EXPECT_FALSE(plain.redacted);
}

TEST(WindowChoicesTest, SchemeChoicesHaveTheNamesTheCommandLineAndMenuUse) {
    for (const SchemeChoice choice :
         {SchemeChoice::desktop, SchemeChoice::light, SchemeChoice::dark}) {
        EXPECT_EQ(host::schemeChoiceNames.valueNamed(host::schemeChoiceNames.nameOf(choice)),
                  choice)
            << host::schemeChoiceNames.nameOf(choice);
    }
    for (const char* unknown : {"", "Dark", "system", "sepia"})
        EXPECT_FALSE(host::schemeChoiceNames.valueNamed(unknown)) << unknown;
}

}  // namespace
