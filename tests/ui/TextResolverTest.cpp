// Text resolution against real string tables in a bundle folder, and time-of-day texts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/Date.hpp"
#include "foundation/StringsTable.hpp"
#include "support/TemporaryDirectory.hpp"
#include "ui/LocalizedTestBundle.hpp"

namespace {

using testing_support::LocalizedTestBundle;

// 2025-12-15T14:00:00Z.
constexpr double kAfternoon = 787500000;

// Stores the bundle as a pointer, so the caller's bundle must live as long as the environment and
// the resolvers that use it. Null selects the main bundle. The time zone defaults to UTC, so
// results do not depend on the machine's own zone.
ui::EnvironmentValues environmentFor(const foundation::Bundle* bundle, std::string locale,
                                     std::string timeZone = "UTC") {
    ui::EnvironmentValues environment;
    environment.bundle = bundle;
    environment.locale = std::move(locale);
    environment.timeZone = std::move(timeZone);
    return environment;
}

// Gives each test a folder with four tables. "Start" has a different value in each of them, so the
// text that comes back tells which table answered.
class TextResolverTables : public ::testing::Test {
  protected:
    TextResolverTables() {
        folder.writeTable("en", R"t(
            /* The development region's table. */
            "Open Quellin" = "Open the Quellin app";
            "Route paused" = "Route paused";
            "Start" = "Start (en)";
        )t");
        // Has no "Open Quellin", so that key has to be found in the development region's table.
        // One entry numbers its values to swap them, the other takes them in order.
        folder.writeTable("de", R"t(
            "Route paused" = "Route pausiert";
            "Start" = "Start (de)";
            "%@ left of %@" = "%2$@: noch %1$@";
            "%@ of %@" = "%@ von %@";
        )t");
        // Holds a single key, so any other key asked for in de_DE has to go on to the language's
        // table.
        folder.writeTable("de_DE", R"t("Start" = "Los (de_DE)";)t");
        folder.writeTable("pt-BR", R"t("Start" = "Iniciar (pt-BR)";)t");
        bundle = folder.bundle();
    }

    // Makes a new resolver for every call, so no case can be answered from tables that an earlier
    // case read.
    [[nodiscard]] std::string resolve(const ui::LocalizedStringKey& key, const char* locale) const {
        return ui::TextResolver(environmentFor(&bundle, locale)).resolve(key);
    }

    // Declared before the bundle, so it is destroyed after it and the folder outlives the bundle
    // that refers to it.
    LocalizedTestBundle folder;
    foundation::Bundle bundle;
};

TEST_F(TextResolverTables, LooksUpKeysByLocaleThenLanguageThenDevelopmentRegion) {
    struct Case {
        const char* name;
        const char* locale;
        ui::LocalizedStringKey key;
        const char* expected;
    };
    // The search goes on key by key, not table by table. In de_DE, "Start" comes from de_DE,
    // "Route paused" from de and "Open Quellin" from en. An interpolated key is looked up by its
    // pattern, and the values are put into whichever pattern was found. They go in once: a value
    // of "%2$@ %@" stays as it is and is not read as a placeholder.
    const Case cases[] = {
        {"key in the language table", "de_DE", "Route paused", "Route pausiert"},
        {"full locale table before the language", "de_DE", "Start", "Los (de_DE)"},
        {"language table when the region has none", "de_CH", "Start", "Start (de)"},
        {"hyphenated regional folder", "pt_BR", "Start", "Iniciar (pt-BR)"},
        {"POSIX locale name", "de_DE.UTF-8", "Start", "Los (de_DE)"},
        {"locale with keywords", "de_DE@calendar=gregorian", "Start", "Los (de_DE)"},
        {"development region when the language lacks the key", "de_DE", "Open Quellin",
         "Open the Quellin app"},
        {"development region for a language without a table", "fr_FR", "Start", "Start (en)"},
        {"key without any entry is shown as written", "de_DE", "Plan a route", "Plan a route"},
        {"empty key", "de_DE", "", ""},
        {"interpolated key without a translation", "de_DE",
         ui::LocalizedStringKey::interpolated("%@ \u00B7 %@", {"Walk", "2.40 km"}),
         "Walk \u00B7 2.40 km"},
        {"translation reorders values by position", "de_DE",
         ui::LocalizedStringKey::interpolated("%@ left of %@", {"12 min", "Stadtpark"}),
         "Stadtpark: noch 12 min"},
        {"translation with values in order", "de",
         ui::LocalizedStringKey::interpolated("%@ of %@", {"1.2 km", "2.4 km"}),
         "1.2 km von 2.4 km"},
        {"interpolated value is inserted unchanged", "de_DE",
         ui::LocalizedStringKey::interpolated("%@ of %@", {"%2$@ %@", "Stadtpark"}),
         "%2$@ %@ von Stadtpark"},
        {"locale that tries to leave the bundle", "x/../../de", "Start", "Start (en)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve(c.key, c.locale), c.expected) << c.name;
    }
}

TEST_F(TextResolverTables, VerbatimTextIsNeverLookedUp) {
    const ui::TextResolver texts(environmentFor(&bundle, "de_DE"));
    EXPECT_EQ(texts.resolve(ui::TextContent{ui::Verbatim{"Route paused"}}), "Route paused");
    // Verbatim text is not treated as a pattern either: the placeholder stays and "%%" is not
    // reduced to "%".
    EXPECT_EQ(texts.resolve(ui::TextContent{ui::Verbatim{"%@ 100%%"}}), "%@ 100%%");
    // The same words as a key are translated, which shows that the table has the entry and that
    // only the kind of content made the difference.
    EXPECT_EQ(texts.resolve(ui::TextContent{ui::LocalizedStringKey("Route paused")}),
              "Route pausiert");
}

TEST(TextResolverBundle, TablesAreReadOnFirstLookupAndOncePerResolver) {
    LocalizedTestBundle folder;
    // The bundle, too, is made before its folder holds any table, so neither it nor the resolver
    // may settle early on which tables exist.
    const foundation::Bundle bundle = folder.bundle();
    const ui::TextResolver texts(environmentFor(&bundle, "de_DE"));

    // Written after the resolver was made: it has not read anything yet.
    folder.writeTable("de", R"t("Route paused" = "Route pausiert";)t");
    // This lookup reads the table, and later ones on the same resolver are answered from what it
    // read.
    EXPECT_EQ(texts.resolve(ui::LocalizedStringKey("Route paused")), "Route pausiert");

    // A change on disk during a render is not seen by that render's resolver...
    folder.writeTable("de", R"t("Route paused" = "Route angehalten";)t");
    EXPECT_EQ(texts.resolve(ui::LocalizedStringKey("Route paused")), "Route pausiert");
    // ...but the next render's resolver reads the table afresh.
    EXPECT_EQ(ui::TextResolver(environmentFor(&bundle, "de_DE"))
                  .resolve(ui::LocalizedStringKey("Route paused")),
              "Route angehalten");
}

TEST(TextResolverBundle, WithoutDevelopmentRegionOrTablesKeysShowAsWritten) {
    // The bundle names no development region.
    LocalizedTestBundle folder(std::nullopt);
    folder.writeTable("en", R"t("Start" = "Start (en)";)t");
    const foundation::Bundle bundle = folder.bundle();
    // An English table exists, but nothing leads from de_DE to it: English is not a fallback
    // unless the bundle names it as its development region.
    EXPECT_EQ(
        ui::TextResolver(environmentFor(&bundle, "de_DE")).resolve(ui::LocalizedStringKey("Start")),
        "Start");
    // Here en is found as the language of the locale, so the table itself is in order.
    EXPECT_EQ(
        ui::TextResolver(environmentFor(&bundle, "en_US")).resolve(ui::LocalizedStringKey("Start")),
        "Start (en)");

    // A bundle at a path where nothing exists still resolves: the key serves as the pattern and
    // its values are filled in.
    const foundation::Bundle missing =
        foundation::Bundle::atPath(folder.folder().path() / "absent");
    EXPECT_EQ(
        ui::TextResolver(environmentFor(&missing, "de_DE"))
            .resolve(ui::LocalizedStringKey::interpolated("%@ \u00B7 %@", {"Walk", "2.40 km"})),
        "Walk \u00B7 2.40 km");
}

TEST(TextResolverBundle, ChineseLocalesFindTheTableOfTheirScript) {
    LocalizedTestBundle folder;
    folder.writeTable("zh-Hans", R"t("Map" = "地图";)t");
    const foundation::Bundle bundle = folder.bundle();
    struct Case {
        const char* locale;
        const char* shown;
        const char* localization;
    };
    // A bare language or a region has to lead to the script: zh, zh_CN and zh_SG all find zh-Hans,
    // while zh_TW must not. For the Traditional locales the chosen localization is en although the
    // folder has no en table, so the key is what shows.
    const Case cases[] = {
        {"zh_CN", "地图", "zh-Hans"},
        {"zh", "地图", "zh-Hans"},
        {"zh_Hans", "地图", "zh-Hans"},
        {"zh_SG", "地图", "zh-Hans"},
        {"zh-Hans-CN", "地图", "zh-Hans"},
        // Traditional Chinese is another script: without its table the key shows as written.
        {"zh_TW", "Map", "en"},
        {"zh_Hant_HK", "Map", "en"},
    };
    for (const Case& c : cases) {
        const ui::TextResolver texts(environmentFor(&bundle, c.locale));
        EXPECT_EQ(texts.resolve(ui::LocalizedStringKey("Map")), c.shown) << c.locale;
        EXPECT_EQ(texts.chosenLocalization(), c.localization) << c.locale;
    }
}

TEST(TextResolverBundle, UnreadableTablesAreSkipped) {
    LocalizedTestBundle folder;
    folder.writeTable("en", R"t("Start" = "Start (en)";)t");
    // A folder where the table should be, and a broken table: neither stops the lookup.
    std::filesystem::create_directories(folder.folder().path() / "de_DE.lproj" /
                                        "Localizable.strings");
    // The table breaks off in the middle of its second entry. The entry before the break must
    // still be used, or "Start" would come from the English table.
    folder.writeTable("de", "\"Start\" = \"Start (de)\";\n\"Broken\" = ");
    const foundation::Bundle bundle = folder.bundle();
    const ui::TextResolver texts(environmentFor(&bundle, "de_DE"));
    EXPECT_EQ(texts.resolve(ui::LocalizedStringKey("Start")), "Start (de)");
    // The unfinished entry counts as absent, and no other table has the key, so it shows as
    // written.
    EXPECT_EQ(texts.resolve(ui::LocalizedStringKey("Broken")), "Broken");
}

TEST(TextResolverBundle, ATranslationThatComesToMoreThanAWidgetShowsIsShownAsItsKey) {
    std::string repeating;
    // 20000 placeholders of five bytes each, all for the first value. With the 16000-byte value
    // below, the translation would come to 20000 * 16001 bytes, about 320 MB, so its size has to
    // be limited before the text is built in full.
    for (int i = 0; i < 20000; ++i) repeating += "%1$@ ";
    LocalizedTestBundle folder;
    folder.writeTable("de",
                      "\"%@ \u00B7 %@\" = \"" + repeating + "\";\n\"%@ left\" = \"noch %@\";");
    const foundation::Bundle bundle = folder.bundle();
    const ui::TextResolver texts(environmentFor(&bundle, "de_DE"));
    const std::string mode(16000, 'x');
    // The key's own pattern is tried next, and it stays small: 16000 bytes, 4 for the separator
    // and 7 for the distance make 16011.
    EXPECT_EQ(
        texts.resolve(ui::LocalizedStringKey::interpolated("%@ \u00B7 %@", {mode, "2.40 km"})),
        mode + " \u00B7 2.40 km")
        << "the key as written, with its values in place";
    // This also shows that the table was read at all, so the result above comes from the limit on
    // the formatted text and not from a rejected table.
    EXPECT_EQ(texts.resolve(ui::LocalizedStringKey::interpolated("%@ left", {"5 min"})),
              "noch 5 min")
        << "the table's other entries still serve";
    // A key whose own values come to more than any widget shows is shown without them.
    const std::string huge(ui::kFormattedTextLimit, 'y');
    EXPECT_EQ(texts.resolve(ui::LocalizedStringKey::interpolated("%@ and %@", {huge, "z"})),
              "%@ and %@");
}

TEST(TextResolverBundle, ATableOverTheLimitIsNotRead) {
    // Entries padded with a comment to exactly the limit, then one byte more.
    const std::string entry = "\"Start\" = \"Start (de)\";\n/*";
    std::string atLimit =
        entry + std::string(foundation::kStringsTableByteLimit - entry.size() - 2, ' ') + "*/";
    ASSERT_EQ(atLimit.size(), foundation::kStringsTableByteLimit);
    struct Case {
        const char* name;
        std::string table;
        const char* shown;
    };
    // The extra byte is a newline, which changes nothing in the table's meaning, so only its size
    // can make the difference. Once the German table is refused, the lookup goes on to the English
    // one.
    const Case cases[] = {
        {"a table of exactly the limit", atLimit, "Start (de)"},
        {"a table one byte over it", atLimit + "\n", "Start (en)"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that one case's table cannot answer for the other.
        LocalizedTestBundle folder;
        folder.writeTable("en", R"t("Start" = "Start (en)";)t");
        folder.writeTable("de", c.table);
        const foundation::Bundle bundle = folder.bundle();
        EXPECT_EQ(ui::TextResolver(environmentFor(&bundle, "de_DE"))
                      .resolve(ui::LocalizedStringKey("Start")),
                  c.shown)
            << c.name;
    }
}

// Without a bundle in the environment the running program's own bundle is used; the test
// program is one, so a table put beside it is found.
TEST(TextResolverBundle, FallsBackToTheMainBundle) {
    // This folder lies beside the real test program and not in a temporary directory, so it has to
    // be removed again. The unusual locale name keeps it apart from other tables there.
    const std::filesystem::path tableFolder =
        foundation::Bundle::main().bundlePath() / "zz_QT.lproj";
    // Removes the folder when the test ends, also after an exception. It is set up before the
    // folder is created, so a failure halfway leaves nothing behind. The overload taking an error
    // code reports a failed removal there instead of throwing from the destructor.
    struct RemoveFolder {
        std::filesystem::path path;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } cleanup{tableFolder};
    std::filesystem::create_directories(tableFolder);
    {
        // The inner block closes the stream, so the whole table is on disk before the lookup reads
        // it.
        std::ofstream out(tableFolder / "Localizable.strings");
        out << R"t("Route paused" = "Route main-bundle";)t";
    }
    EXPECT_EQ(ui::TextResolver(environmentFor(nullptr, "zz_QT"))
                  .resolve(ui::LocalizedStringKey("Route paused")),
              "Route main-bundle");
}

TEST(TextTime, ShortTimeInTheLocaleAndTimeZone) {
    struct Case {
        const char* name;
        const char* locale;
        const char* timeZone;
        double seconds;
        const char* expected;
    };
    // All cases start from 14:00 UTC. Berlin is an hour ahead in December, and New York five hours
    // behind. Adding 7 * 60 + 59 seconds gives 14:07:59, which shows as 14:07 and is not rounded
    // up. Going back 180 whole days keeps 14:00 UTC but lands in June, when Berlin is two hours
    // ahead. The US texts have a narrow no-break space before AM and PM, so an ordinary space
    // would not match.
    const Case cases[] = {
        {"US English in UTC", "en_US", "UTC", kAfternoon, "2:00\u202FPM"},
        {"German in Berlin", "de_DE", "Europe/Berlin", kAfternoon, "15:00"},
        {"US English in New York", "en_US", "America/New_York", kAfternoon, "9:00\u202FAM"},
        {"British English in London", "en_GB", "Europe/London", kAfternoon, "14:00"},
        {"minutes are kept, seconds dropped", "de_DE", "UTC", kAfternoon + 7 * 60 + 59, "14:07"},
        {"summer time in Berlin", "de_DE", "Europe/Berlin", kAfternoon - 180 * 86400.0, "16:00"},
    };
    for (const auto& c : cases) {
        const ui::TextResolver texts(environmentFor(nullptr, c.locale, c.timeZone));
        EXPECT_EQ(texts.resolve(ui::DateText{foundation::Date{c.seconds}}), c.expected) << c.name;
    }
}

TEST(TextTime, OneResolverFormatsEachDateAfresh) {
    const ui::TextResolver texts(environmentFor(nullptr, "de_DE", "Europe/Berlin"));
    // The resolver must not keep the first date's text: an hour later it has to give 16:00. The
    // second call also goes through TextContent, which must lead to the same formatting.
    EXPECT_EQ(texts.resolve(ui::DateText{foundation::Date{kAfternoon}}), "15:00");
    EXPECT_EQ(texts.resolve(ui::TextContent{ui::DateText{foundation::Date{kAfternoon + 3600}}}),
              "16:00");
}

TEST(TextTime, ExtremeDatesDoNotBreakFormatting) {
    // One resolver takes all of these dates in turn, so an error state left behind by any of them
    // would show in the last check.
    const ui::TextResolver texts(environmentFor(nullptr, "en_US", "UTC"));
    // Midnight on the far-past date, in whatever calendar form ICU gives for year 1.
    EXPECT_FALSE(texts.resolve(ui::DateText{foundation::Date::distantPast()}).empty());
    // Not-a-number and both infinities name no moment in time, so the result is an empty text and
    // not an arbitrary time.
    EXPECT_EQ(texts.resolve(ui::DateText{foundation::Date{std::nan("")}}), "");
    EXPECT_EQ(
        texts.resolve(ui::DateText{foundation::Date{std::numeric_limits<double>::infinity()}}), "");
    EXPECT_EQ(
        texts.resolve(ui::DateText{foundation::Date{-std::numeric_limits<double>::infinity()}}),
        "");
    // Finite but beyond what a calendar can hold: any answer will do, as long as there is one.
    (void)texts.resolve(ui::DateText{foundation::Date{std::numeric_limits<double>::max()}});
    (void)texts.resolve(ui::DateText{foundation::Date{1e300}});
    (void)texts.resolve(ui::DateText{foundation::Date{-1e18}});
    // The formatter still works after all of that.
    EXPECT_EQ(texts.resolve(ui::DateText{foundation::Date{kAfternoon}}), "2:00\u202FPM");
}

TEST(TextTime, UnknownLocaleAndTimeZoneStillGiveATime) {
    // Looking only for "14" leaves the exact pattern open, but it does require a 24-hour clock and
    // no shift from GMT.
    const ui::TextResolver texts(environmentFor(nullptr, "xx_YY", "Not/AZone"));
    // ICU falls back to its root locale and to GMT; the text must still name 14:00.
    EXPECT_NE(texts.resolve(ui::DateText{foundation::Date{kAfternoon}}).find("14"),
              std::string::npos);
}

}  // namespace
