// The window's menu offers the text size and the layout direction as it offers the other
// choices: a choice changes what the window asks for at once, and a name the contract does not
// know changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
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

/// What one level of the menu shows: its rows (items and section headings) and where each
/// item's action points.
struct MenuLevel {
    int rows = 0;
    std::vector<std::string> choices;  // "action" or "action=target"
};

/// Walks `model` into `level`, each submenu into a level of its own (a deque: `level` may be one
/// of them, and stays where it is as more are added).
void walk(GMenuModel* model, bool isSubmenu, std::deque<MenuLevel>& levels, MenuLevel& level) {
    if (isSubmenu) ++level.rows;  // the row that goes back
    for (int i = 0; i < g_menu_model_get_n_items(model); ++i) {
        if (GMenuModel* section = g_menu_model_get_item_link(model, i, G_MENU_LINK_SECTION)) {
            gchar* label = nullptr;
            if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_LABEL, "s", &label)) {
                ++level.rows;
                g_free(label);
            }
            walk(section, false, levels, level);
            g_object_unref(section);
            continue;
        }
        ++level.rows;
        if (GMenuModel* submenu = g_menu_model_get_item_link(model, i, G_MENU_LINK_SUBMENU)) {
            walk(submenu, true, levels, levels.emplace_back());
            g_object_unref(submenu);
            continue;
        }
        gchar* action = nullptr;
        ASSERT_TRUE(
            g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_ACTION, "s", &action));
        std::string choice = action;
        g_free(action);
        if (GVariant* target = g_menu_model_get_item_attribute_value(
                model, i, G_MENU_ATTRIBUTE_TARGET, G_VARIANT_TYPE_STRING)) {
            choice += "=" + std::string(g_variant_get_string(target, nullptr));
            g_variant_unref(target);
        }
        level.choices.push_back(choice);
    }
}

TEST(WindowMenuTest, EveryChoiceIsInTheMenuAndNoLevelIsTallerThanASmallScreen) {
    const WindowMenu menu(WindowChoices{}, [](const WindowChoices&) {});
    std::deque<MenuLevel> levels(1);
    walk(menu.model(), false, levels, levels.front());
    // A row of GTK's popover menu is 30 pixels at scale 1: sixteen rows, with the separators
    // and the popover's padding, stay within 600 pixels, which leaves a 1000-pixel screen room
    // for the title bar and a larger font.
    constexpr int kMostRows = 16;
    std::vector<std::string> offered;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_LE(levels[i].rows, kMostRows) << "level " << i;
        offered.insert(offered.end(), levels[i].choices.begin(), levels[i].choices.end());
    }
    EXPECT_GT(levels.size(), 1u) << "the longer lists are submenus";
    std::vector<std::string> expected;
    for (const contract::WidgetFamily family : contract::declaredFamilies)
        expected.push_back("win.family-" + std::string(contract::widgetFamilyNames.nameOf(family)));
    for (const char* scheme : {"desktop", "light", "dark"})
        expected.push_back(std::string("win.scheme=") + scheme);
    expected.emplace_back("win.rendering-mode=default");
    for (const std::string& mode : contract::renderingModeNames.names())
        expected.push_back("win.rendering-mode=" + mode);
    for (const std::string& size : contract::dynamicTypeSizeNames.names())
        expected.push_back("win.text-size=" + size);
    expected.emplace_back("win.layout-direction=default");
    for (const std::string& direction : contract::layoutDirectionNames.names())
        expected.push_back("win.layout-direction=" + direction);
    expected.emplace_back("win.locked");
    std::sort(offered.begin(), offered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected) << "every choice once, none lost to a submenu";
}

}  // namespace
