// The families as both processes and people name them: the contract's list of the families the
// widget declares is the widget's own declaration, and each family's screen is the one its name
// says, with a name for people that the window's menu and screen-reader descriptions use.

#include <gtest/gtest.h>

#include <vector>

#include "QuellinWidgets/timeline/QuellinRouteWidget.hpp"
#include "contract/WidgetFamily.hpp"

namespace {

using contract::WidgetFamily;

TEST(WidgetFamilyTest, TheDeclaredFamiliesAreTheWidgetsDeclarationInItsOrder) {
    const widgetkit::WidgetConfiguration widget = QuellinRouteWidget().body().erased();
    EXPECT_EQ(widget.supportedFamilies,
              std::vector<WidgetFamily>(contract::declaredFamilies.begin(),
                                        contract::declaredFamilies.end()));
}

TEST(WidgetFamilyTest, EachFamilyStandsOnTheScreenItsNameSays) {
    for (const WidgetFamily family : contract::widgetFamilyNames.values()) {
        const std::string_view name = contract::widgetFamilyNames.nameOf(family);
        EXPECT_EQ(contract::isAccessory(family), name.starts_with("accessory")) << name;
        EXPECT_EQ(contract::isHomeScreen(family), name.starts_with("system")) << name;
        EXPECT_FALSE(contract::widgetFamilyDisplayNames.nameOf(family).empty()) << name;
    }
}

}  // namespace
