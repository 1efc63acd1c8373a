// Filling a localized format with string values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"

namespace {

struct FormatCase {
    const char* name;
    const char* format;
    std::vector<std::string> values;
    const char* expected;
};

TEST(TextFormatWithStrings, FillsPlaceholders) {
    const FormatCase cases[] = {
        {"values in order", "%@ \u00B7 %@", {"Walk", "2.40 km"}, "Walk \u00B7 2.40 km"},
        {"positions reversed", "%2$@ %1$@", {"a", "b"}, "b a"},
        {"a position used twice", "%1$@-%1$@", {"x"}, "x-x"},
        {"percent escape", "100%% of %@", {"route"}, "100% of route"},
        {"percent escape without values", "50%%", {}, "50%"},
        {"missing value shown as written", "%@ and %@", {"one"}, "one and %@"},
        {"missing position shown as written", "%3$@ left", {"a", "b"}, "%3$@ left"},
        {"position zero shown as written", "%0$@", {"a"}, "%0$@"},
        {"huge position shown as written",
         "%99999999999999999999999$@",
         {"a"},
         "%99999999999999999999999$@"},
        {"value holding a placeholder is not expanded again",
         "%@ %@",
         {"%@ %1$@ %%", "b"},
         "%@ %1$@ %% b"},
        {"other conversions stay as written", "%d items, %s, %@", {"x"}, "%d items, %s, x"},
        {"lone percent at the end", "50%", {}, "50%"},
        {"digits without a dollar sign", "%12 of %@", {"x"}, "%12 of x"},
        {"dollar without an at sign", "%1$d %@", {"x"}, "%1$d x"},
        {"extra values are ignored", "Plain", {"x", "y"}, "Plain"},
        {"non-ASCII around placeholders",
         "Noch %@ \u2013 %@",
         {"5 min", "ziel"},
         "Noch 5 min \u2013 ziel"},
        {"empty format", "", {"x"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::formatWithStrings(c.format, c.values), c.expected) << c.name;
    }
}

}  // namespace
