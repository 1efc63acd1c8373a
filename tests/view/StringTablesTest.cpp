// The string tables the extension bundle ships: each holds exactly the keys the widget uses
// (read from the widget's own view trees in every state and family, and its declaration), each
// translation fills the same values as its key, and a locale finds its table and direction.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/EnvironmentValues.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/timeline/QuellinRouteWidget.hpp"
#include "foundation/Bundle.hpp"
#include "foundation/Data.hpp"
#include "foundation/StringsTable.hpp"

namespace {

namespace fs = std::filesystem;
using widgetkit::WidgetFamily;

const fs::path kBundle = QUELLIN_APPEX_DIR;

void collectKeys(const ui::View& view, std::set<std::string>& keys) {
    const auto addKey = [&keys](const ui::TextContent& content) {
        if (const auto* key = std::get_if<ui::LocalizedStringKey>(&content))
            keys.insert(key->key());
    };
    if (const auto* text = std::get_if<ui::TextElement>(&view.element())) addKey(text->content);
    if (const auto* label = std::get_if<ui::LabelElement>(&view.element())) addKey(label->title);
    if (const auto& accessibility = view.modifiers().accessibilityLabel)
        keys.insert(accessibility->key());
    if (const auto& background = view.modifiers().containerBackground)
        collectKeys(*background->content, keys);
    for (const ui::View& child : view.children()) collectKeys(child, keys);
}

/// Every key the widget can show: its gallery texts, and the texts of its views for every
/// state its previews declare (from no update on) and the placeholder, in every family and
/// scheme it is drawn in.
std::set<std::string> keysTheWidgetUses() {
    const widgetkit::WidgetConfiguration widget = QuellinRouteWidget().body().erased();
    std::set<std::string> keys{widget.displayName.key(), widget.description.key()};
    std::vector<widgetkit::AnyTimelineEntry> entries;
    for (const widgetkit::AnyPreviewEntry& state : widget.previews())
        entries.push_back(state.entry);
    entries.push_back(widget.placeholder({}));
    for (const widgetkit::AnyTimelineEntry& entry : entries) {
        for (WidgetFamily family : widget.supportedFamilies) {
            for (ui::ColorScheme scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
                ui::EnvironmentValues environment;
                environment.widgetFamily = family;
                environment.colorScheme = scheme;
                const ui::EnvironmentScope scope(environment);
                collectKeys(entry.view(), keys);
            }
        }
    }
    return keys;
}

/// The `.lproj` folders of the built extension bundle, by name.
std::vector<std::string> shippedLocalizations() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kBundle)) {
        if (entry.is_directory() && entry.path().extension() == ".lproj")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

foundation::StringsTable tableOf(const std::string& localization) {
    const fs::path path = kBundle / (localization + ".lproj") / "Localizable.strings";
    const std::optional<foundation::Data> data =
        foundation::Data::contentsOf(foundation::URL::fileURL(path.string()), 1 << 20);
    return data ? foundation::parseStringsTable(data->bytes()) : foundation::StringsTable{};
}

/// The values a format fills, by position from 1, in the order it shows them: "%@ · %@" gives
/// {1, 2}, "%2$@ (%1$@)" gives {2, 1}.
std::vector<int> placeholderPositions(const std::string& format) {
    std::vector<int> positions;
    int next = 1;
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (format[i + 1] == '%') {
            ++i;
        } else if (format[i + 1] == '@') {
            positions.push_back(next++);
        } else {
            std::size_t end = i + 1;
            int position = 0;
            while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end])))
                position = position * 10 + (format[end++] - '0');
            if (end + 1 < format.size() && format[end] == '$' && format[end + 1] == '@')
                positions.push_back(position);
        }
    }
    return positions;
}

TEST(StringTables, EveryTableHoldsExactlyTheKeysTheWidgetUses) {
    const std::set<std::string> used = keysTheWidgetUses();
    // The walk itself must reach every kind of key: texts, labels, accessibility labels,
    // interpolations and the declaration's.
    for (const char* key : {"Quellin", "Map", "Last reported route progress", "%@ · %@",
                            "Choose your next stop.", "Quellin route"}) {
        EXPECT_TRUE(used.contains(key)) << key;
    }
    const std::vector<std::string> shipped = shippedLocalizations();
    for (const char* required : {"ar", "de", "es", "fr", "he", "ja", "zh-Hans"}) {
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), required), shipped.end()) << required;
    }
    for (const std::string& localization : shipped) {
        const foundation::StringsTable table = tableOf(localization);
        for (const std::string& key : used) {
            const auto found = table.find(key);
            if (found == table.end()) {
                ADD_FAILURE() << localization << " lacks \"" << key << "\"";
                continue;
            }
            EXPECT_FALSE(found->second.empty()) << localization << ": \"" << key << "\"";
            std::vector<int> keyValues = placeholderPositions(key);
            std::vector<int> translationValues = placeholderPositions(found->second);
            std::sort(translationValues.begin(), translationValues.end());
            EXPECT_EQ(translationValues, keyValues)
                << localization << ": \"" << found->second << "\" must show each value of \"" << key
                << "\" once";
        }
        for (const auto& [key, translation] : table) {
            EXPECT_TRUE(used.contains(key))
                << localization << " translates \"" << key << "\", which the widget never shows";
        }
    }
}

TEST(StringTables, EachLocaleFindsItsTableAndDirection) {
    const foundation::Bundle bundle = foundation::Bundle::atPath(kBundle);
    struct Case {
        const char* locale;
        const char* localization;
        ui::LayoutDirection direction;
        const char* map;  // the "Map" link as shown
    };
    const auto leftToRight = ui::LayoutDirection::leftToRight;
    const auto rightToLeft = ui::LayoutDirection::rightToLeft;
    const Case cases[] = {
        {"en_US", "en", leftToRight, "Map"},
        {"en_GB", "en", leftToRight, "Map"},
        {"de_DE", "de", leftToRight, "Karte"},
        {"de_AT", "de", leftToRight, "Karte"},
        {"fr_CA", "fr", leftToRight, "Carte"},
        {"es_MX", "es", leftToRight, "Mapa"},
        {"ja_JP", "ja", leftToRight, "マップ"},
        {"zh_CN", "zh-Hans", leftToRight, "地图"},
        {"zh_Hans_SG", "zh-Hans", leftToRight, "地图"},
        {"ar", "ar", rightToLeft, "الخريطة"},
        {"ar_EG", "ar", rightToLeft, "الخريطة"},
        {"he_IL", "he", rightToLeft, "מפה"},
        // Without a table of its own a locale shows the keys as written, left to right.
        {"zh_TW", "en", leftToRight, "Map"},
        {"fa_IR", "en", leftToRight, "Map"},
    };
    for (const Case& c : cases) {
        ui::EnvironmentValues environment;
        environment.locale = c.locale;
        environment.bundle = &bundle;
        const ui::TextResolver texts(environment);
        EXPECT_EQ(texts.chosenLocalization(), c.localization) << c.locale;
        EXPECT_EQ(texts.layoutDirection(), c.direction) << c.locale;
        EXPECT_EQ(texts.resolve(ui::LocalizedStringKey("Map")), c.map) << c.locale;
    }
}

}  // namespace
