// Filling a localized format with string values, and the bound on what it may come to.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"

namespace {

// Runs formatWithStrings over two tables: one for what counts as a placeholder and what is kept as
// written, one for the limit on the result's length. Results are compared as optionals, so a
// refused text (nullopt) stays distinct from an empty one.
struct FormatCase {
    const char* name;
    const char* format;
    std::vector<std::string> values;
    const char* expected;
};

TEST(TextFormatWithStrings, FillsPlaceholders) {
    // Positions count from 1, and a bare %@ takes the next value in order. Sequences kept as
    // written use up no value: in "%d items, %s, %@" the x still goes to %@. Inserted values are
    // not scanned again, so the second %@ takes b even when the first value itself contains %@.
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

TEST(TextFormatWithStrings, ATextPastItsLimitIsNotMade) {
    const std::string value(16000, 'x');  // a status as long as a snapshot file holds
    std::string repeating;
    // Filled with the value above, this would come to 16,000 x 65,536 = 1,048,576,000 bytes.
    for (int i = 0; i < 65536; ++i) repeating += "%1$@";
    struct Case {
        const char* name;
        std::string format;
        std::vector<std::string> values;
        std::size_t limit;
        // Holds nullopt where the text is refused whole; it is not cut to fit.
        std::optional<std::string> expected;
    };
    // The limit is inclusive and counts bytes of the result, not of the format: "abcdeabcde" has
    // 10, so 10 passes and 9 does not. An escaped percent counts as one byte, making "100%" 4
    // against a limit of 3, and a placeholder without a value counts as written, making "ab%3$@" 6
    // against 5. The last row comes to 32,003 bytes.
    const Case cases[] = {
        {"a position used twice, at the limit", "%1$@%1$@", {"abcde"}, 10, "abcdeabcde"},
        {"a position used twice, a byte past it", "%1$@%1$@", {"abcde"}, 9, std::nullopt},
        {"values in order, at the limit", "%@-%@", {"ab", "cd"}, 5, "ab-cd"},
        {"values in order, a byte past it", "%@-%@", {"ab", "cd"}, 4, std::nullopt},
        {"plain text past it", "Riverside", {}, 8, std::nullopt},
        {"a percent sign past it", "100%%", {}, 3, std::nullopt},
        {"a placeholder without a value past it", "ab%3$@", {"x"}, 5, std::nullopt},
        {"a 16 KB value repeated 65,536 times",
         repeating,
         {value},
         ui::kFormattedTextLimit,
         std::nullopt},
        {"the same value twice is well within",
         "%1$@ (%1$@)",
         {value},
         ui::kFormattedTextLimit,
         value + " (" + value + ")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::formatWithStrings(c.format, c.values, c.limit), c.expected) << c.name;
    }
}

}  // namespace
