// ShortTimeFormatter: which locales are written without ICU's formatter, and the data that
// choice rests on. That every locale's text equals ICU's is checked in TextResolverTest.

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/numsys.h>

#include <memory>
#include <string>

#include "QuellinWidgets/platform/ui/ShortTimeFormatter.hpp"

namespace {

// A locale whose digits the plain form took for Latin ones when they are not would show
// wrong numbers, so every answer must be ICU's.
TEST(ShortTimeFormatterTest, DefaultNumberingSystemIsICUs) {
    int32_t count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    // Guards against a vacuous pass: if ICU listed few or no locales, the loop below would compare
    // next to nothing.
    ASSERT_GT(count, 100);
    int answered = 0;
    for (int32_t i = 0; i < count; ++i) {
        const std::string ours = ui::defaultNumberingSystem(locales[i].getName());
        // Reset for each locale, because ICU calls return at once when handed a status that
        // already holds a failure.
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::NumberingSystem> reference(
            icu::NumberingSystem::createInstance(locales[i], status));
        ASSERT_TRUE(U_SUCCESS(status) && reference) << locales[i].getName();
        // An empty answer means the function declines and leaves the locale to ICU, so only
        // non-empty answers are compared.
        if (ours.empty()) continue;
        ++answered;
        EXPECT_EQ(ours, reference->getName()) << locales[i].getName();
    }
    // Without this floor, a function that declined every locale would pass the loop. With 800
    // locales, more than 720 must be answered.
    EXPECT_GT(answered, count * 9 / 10) << "most locales answer without ICU's number library";

    const struct {
        const char* locale;
        const char* digits;
    } known[] = {
        {"en_US", "latn"},    {"de_DE", "latn"}, {"ar_EG", "arab"}, {"ar_MA", "latn"},
        {"fa_IR", "arabext"}, {"mr_IN", "deva"}, {"hi_IN", "latn"}, {"zh_Hant_TW", "latn"},
    };
    // Unlike the loop above, an empty answer fails here. The pairs ar_EG/ar_MA and mr_IN/hi_IN
    // show that neither language nor script alone settles the digits.
    for (const auto& c : known)
        EXPECT_EQ(ui::defaultNumberingSystem(c.locale), c.digits) << c.locale;
    EXPECT_EQ(ui::defaultNumberingSystem("ar_EG@numbers=latn"), "")
        << "keywords are ICU's to resolve";
}

TEST(ShortTimeFormatterTest, PlainFormIsUsedWhereItMatchesICU) {
    const struct {
        const char* locale;
        bool plain;
        const char* why;
    } cases[] = {
        {"en_US", true, "hours, minutes and a marker"},
        {"de_DE", true, "24-hour clock"},
        {"ja_JP", true, "a marker before the hours"},
        {"ar_EG", false, "Arabic digits"},
        {"th_TH", false, "the Buddhist calendar is preferred"},
        {"en", false, "no region, so ICU infers the calendar"},
        {"en_US@hours=h23", false, "a keyword"},
        {"xx_YY", false, "no data of its own"},
    };
    for (const auto& c : cases) {
        // The zone is UTC in every row, so only the locale can change the answer.
        EXPECT_EQ(ui::ShortTimeFormatter(c.locale, "UTC").formatsWithoutICUFormatter(), c.plain)
            << c.locale << ": " << c.why;
    }
}

TEST(ShortTimeFormatterTest, ICUsFormatterWritesWhatThePlainFormCannot) {
    // 2025-12-15T14:00:00Z.
    constexpr double kAfternoon = 1'765'807'200'000.0;
    // Cairo is two hours ahead of UTC in December, so 14:00Z reads 4:00 there, written in
    // Arabic-Indic digits and followed by the Arabic afternoon marker.
    EXPECT_EQ(ui::ShortTimeFormatter("ar_EG", "Africa/Cairo").format(kAfternoon),
              "\u0664:\u0660\u0660 \u0645");
    EXPECT_EQ(ui::ShortTimeFormatter("en_US", "Mars/Olympus").format(kAfternoon), "2:00\u202FPM")
        << "an unknown zone is GMT";
    EXPECT_EQ(ui::ShortTimeFormatter::shared("de_DE", "Europe/Berlin"),
              ui::ShortTimeFormatter::shared("de_DE", "Europe/Berlin"))
        << "one formatter per locale and zone";
}

}  // namespace
