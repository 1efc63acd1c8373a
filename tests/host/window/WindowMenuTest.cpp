// The window's menu offers the text size and the layout direction as it offers the other
// choices: a choice changes what the window asks for at once, and a name the contract does not
// know changes nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/window/WindowMenu.hpp"

namespace {

using host::WindowChoices;
using host::WindowMenu;

TEST(WindowMenuTest, TheTextSizeAndLayoutDirectionAreChosenFromTheMenu) {
    struct Case {
        const char* name;
        const char* action;
        const char* target;
        std::string textSize;
        std::optional<std::string> layoutDirection;
        bool changed;
    };
    // Each case starts from the one before it.
    const Case cases[] = {
        {"the largest size", "text-size", "accessibility5", "accessibility5", std::nullopt, true},
        {"mirrored", "layout-direction", "rightToLeft", "accessibility5", "rightToLeft", true},
        {"a size that does not exist", "text-size", "accessibility6", "accessibility5",
         "rightToLeft", false},
        {"a direction that does not exist", "layout-direction", "upward", "accessibility5",
         "rightToLeft", false},
        {"back to the localization's direction", "layout-direction", "default", "accessibility5",
         std::nullopt, true},
        {"a size that draws as large", "text-size", "xSmall", "xSmall", std::nullopt, true},
    };
    std::vector<WindowChoices> told;
    WindowMenu menu(WindowChoices{},
                    [&told](const WindowChoices& choices) { told.push_back(choices); });
    const auto textSizeName = [](contract::DynamicTypeSize size) {
        return std::string(contract::dynamicTypeSizeNames.nameOf(size));
    };
    const auto directionName = [](std::optional<contract::LayoutDirection> direction) {
        return direction
                   ? std::optional<std::string>(contract::layoutDirectionNames.nameOf(*direction))
                   : std::nullopt;
    };
    EXPECT_EQ(menu.choices().textSize, contract::DynamicTypeSize::large) << "the default";
    for (const Case& c : cases) {
        const std::size_t before = told.size();
        g_action_group_change_action_state(menu.actions(), c.action,
                                           g_variant_new_string(c.target));
        EXPECT_EQ(textSizeName(menu.choices().textSize), c.textSize) << c.name;
        EXPECT_EQ(directionName(menu.choices().layoutDirection), c.layoutDirection) << c.name;
        EXPECT_EQ(told.size() > before, c.changed) << c.name;
        // The menu's check marks show the choice in effect, a refused one included.
        GVariant* state = g_action_group_get_action_state(menu.actions(), "text-size");
        EXPECT_EQ(std::string(g_variant_get_string(state, nullptr)), c.textSize) << c.name;
        g_variant_unref(state);
    }
    ASSERT_FALSE(told.empty());
    const contract::PictureSettings asked =
        told.back().pictureSettings(contract::PictureSettings{}, contract::ColorScheme::light, 2);
    EXPECT_EQ(asked.textSize, contract::DynamicTypeSize::xSmall);
    EXPECT_FALSE(asked.layoutDirection);
}

}  // namespace
