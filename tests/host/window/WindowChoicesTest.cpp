// The window's menu choices and the pictures they ask for: families kept in the extension's
// order and never all hidden, the scheme chosen or the desktop's, the monitor's scale kept
// within what the extension draws, and the rendering mode and locked view passed on.

#include <gtest/gtest.h>

#include "host/window/WindowChoices.hpp"

namespace {

using contract::PictureSettings;
using host::SchemeChoice;
using host::WindowChoices;
using Families = std::vector<std::string>;

WindowChoices showing(Families families) {
    WindowChoices choices;
    choices.families = std::move(families);
    return choices;
}

TEST(WindowChoicesTest, FamiliesKeepTheExtensionsOrderAndOneAlwaysStays) {
    struct Case {
        const char* name;
        Families before;
        const char* family;
        bool shown;
        Families after;
    };
    const Case cases[] = {
        {"hide one",
         {"systemSmall", "systemMedium", "accessoryInline"},
         "systemMedium",
         false,
         {"systemSmall", "accessoryInline"}},
        {"show one back in its place",
         {"systemSmall", "accessoryInline"},
         "systemMedium",
         true,
         {"systemSmall", "systemMedium", "accessoryInline"}},
        {"show one already shown", {"systemMedium"}, "systemMedium", true, {"systemMedium"}},
        {"hide one not shown", {"systemMedium"}, "systemSmall", false, {"systemMedium"}},
        {"hide the last one",
         {"accessoryCircular"},
         "accessoryCircular",
         false,
         {"accessoryCircular"}},
        {"an undeclared family", {"systemSmall"}, "systemLarge", true, {"systemSmall"}},
        {"every family from nothing hidden",
         {"systemSmall", "systemMedium", "accessoryInline", "accessoryCircular",
          "accessoryRectangular"},
         "accessoryRectangular",
         true,
         {"systemSmall", "systemMedium", "accessoryInline", "accessoryCircular",
          "accessoryRectangular"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showing(c.before).withFamily(c.family, c.shown).families, c.after) << c.name;
    }
}

TEST(WindowChoicesTest, TheSchemeIsTheChosenOneOrTheDesktops) {
    struct Case {
        SchemeChoice choice;
        const char* desktop;
        const char* shown;
    };
    const Case cases[] = {
        {SchemeChoice::desktop, "light", "light"}, {SchemeChoice::desktop, "dark", "dark"},
        {SchemeChoice::light, "dark", "light"},    {SchemeChoice::dark, "light", "dark"},
        {SchemeChoice::dark, "dark", "dark"},
    };
    for (const Case& c : cases) {
        WindowChoices choices;
        choices.scheme = c.choice;
        const std::string name =
            std::string(host::schemeChoiceName(c.choice)) + " on a " + c.desktop + " desktop";
        EXPECT_EQ(choices.schemeShown(c.desktop), c.shown) << name;
        EXPECT_EQ(choices.pictureSettings({}, c.desktop, 2).schemes, Families{c.shown}) << name;
    }
}

TEST(WindowChoicesTest, PicturesAreAskedAtTheMonitorsScaleWithinOneToThree) {
    const struct {
        int monitor;
        int pictures;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(host::pictureScaleFor(c.monitor), c.pictures) << "monitor scale " << c.monitor;
        EXPECT_EQ(WindowChoices{}.pictureSettings({}, "light", c.monitor).scale, c.pictures)
            << "monitor scale " << c.monitor;
    }
}

TEST(WindowChoicesTest, TheOtherChoicesArePassedOnAndTheBaseKept) {
    contract::PictureSettings base;
    base.locale = "de_DE";
    base.timeZone = "Europe/Berlin";
    base.schemes = {"light", "dark"};
    WindowChoices choices = showing({"systemMedium", "accessoryCircular"});
    choices.renderingMode = "accented";
    choices.locked = true;
    choices.textSize = "accessibility2";
    choices.layoutDirection = "rightToLeft";
    const contract::PictureSettings asked = choices.pictureSettings(base, "dark", 3);
    EXPECT_EQ(asked.textSize, "accessibility2");
    EXPECT_EQ(asked.layoutDirection, "rightToLeft");
    EXPECT_EQ(asked.families, (Families{"systemMedium", "accessoryCircular"}));
    EXPECT_EQ(asked.schemes, Families{"dark"}) << "one scheme at a time";
    EXPECT_EQ(asked.scale, 3);
    EXPECT_EQ(asked.renderingMode, "accented");
    EXPECT_TRUE(asked.redacted);
    EXPECT_EQ(asked.locale, "de_DE");
    EXPECT_EQ(asked.timeZone, "Europe/Berlin");

    choices.renderingMode.reset();
    choices.locked = false;
    const contract::PictureSettings plain = choices.pictureSettings(base, "dark", 3);
    EXPECT_FALSE(plain.renderingMode) << "the extension's own mode per family";
    EXPECT_FALSE(plain.redacted);
}

TEST(WindowChoicesTest, SchemeChoicesHaveTheNamesTheCommandLineAndMenuUse) {
    for (const SchemeChoice choice :
         {SchemeChoice::desktop, SchemeChoice::light, SchemeChoice::dark}) {
        EXPECT_EQ(host::schemeChoiceNamed(host::schemeChoiceName(choice)), choice)
            << host::schemeChoiceName(choice);
    }
    for (const char* unknown : {"", "Dark", "system", "sepia"})
        EXPECT_FALSE(host::schemeChoiceNamed(unknown)) << unknown;
}

}  // namespace
