// The localizations the extension ships, through the real launcher: a locale shows its table's
// words, in its direction, with its own time of day; English keeps the keys as written.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/UnusableSnapshots.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Renders one fixed snapshot at one fixed time in several locales and looks for each locale's
// words and time among the drawn texts, then asks for the gallery description in German. Only the
// locale changes between renders, so a difference in words, direction or clock comes from it. The
// texts are gathered by walking the laid-out tree that the launcher prints as JSON.
const fs::path kLauncher = fs::path(QUELLIN_APPEX_DIR) / "quellin-widgets";

/// The texts of a laid-out tree as drawn, in tree order.
void collectTexts(const json& node, std::vector<std::string>& texts) {
    // Nodes without a drawn text add nothing, but their children are still visited. A drawnText
    // that is not a string makes the conversion throw.
    if (node.contains("drawnText")) texts.push_back(node.at("drawnText"));
    if (node.contains("children")) {
        for (const json& child : node.at("children")) collectTexts(child, texts);
    }
}

TEST(Localizations, ALocaleShowsItsWordsDirectionAndTime) {
    testing_support::TemporaryDirectory scratch;
    // The snapshot is handed over by path with --snapshot, so nothing has to be stored in the data
    // folder first.
    const fs::path document = scratch.write("running.json", e2e_support::kRunningSnapshot);
    struct Case {
        const char* locale;
        const char* direction;
        std::vector<std::string> shown;  // among the medium widget's texts
        const char* time;
    };
    // The mode "Walk" stays as the snapshot has it, while the pattern around it is localized:
    // Japanese puts the distance first and the mode in full-width brackets. The English time has a
    // narrow no-break space before PM, and an ordinary space would not match.
    const Case cases[] = {
        {"en_US",
         "leftToRight",
         {"Quellin", "Updated", "Map", "Routes", "Walk · 2.40 km"},
         "2:00\u202FPM"},
        {"de_DE", "leftToRight", {"Aktualisiert", "Karte", "Routen", "Walk · 2.40 km"}, "14:00"},
        {"fr_FR", "leftToRight", {"Mis à jour à", "Carte", "Trajets"}, "14:00"},
        {"es_ES", "leftToRight", {"Actualizado", "Mapa", "Rutas"}, "14:00"},
        {"ja_JP", "leftToRight", {"最終更新", "マップ", "ルート", "2.40 km（Walk）"}, "14:00"},
        {"zh_CN", "leftToRight", {"更新于", "地图", "路线"}, "14:00"},
        {"ar_EG", "rightToLeft", {"آخر تحديث", "الخريطة", "المسارات"}, "٢:٠٠ م"},
        {"he_IL", "rightToLeft", {"עודכן", "מפה", "מסלולים"}, "14:00"},
    };
    for (const Case& c : cases) {
        const testing_support::ProcessResult result =
            testing_support::runProcess({kLauncher.string(), "render", "--family", "systemMedium",
                                         "--now", "2025-12-15T14:00:30Z", "--time-zone", "UTC",
                                         "--locale", c.locale, "--snapshot", document.string()},
                                        {{"XDG_DATA_HOME", (scratch.path() / "data").string()}});
        ASSERT_EQ(result.exitStatus, 0) << c.locale << ": " << result.standardError;
        const json tree = json::parse(result.standardOutput);
        // The direction stands at the top of the document, beside the tree and not inside it.
        EXPECT_EQ(tree.at("layoutDirection"), c.direction) << c.locale;
        std::vector<std::string> texts;
        collectTexts(tree.at("tree"), texts);
        for (const std::string& expected : c.shown) {
            // Compares whole texts, so "Map" is not satisfied by a longer text that contains it.
            // Texts beyond the expected ones are not reported.
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
                << c.locale << " lacks \"" << expected << "\": " << ::testing::PrintToString(texts);
        }
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.time), texts.end())
            << c.locale << ": " << ::testing::PrintToString(texts);
    }
}

TEST(Localizations, TheGalleryNameAndDescriptionAreTranslated) {
    const testing_support::ProcessResult german =
        testing_support::runProcess({kLauncher.string(), "describe", "--locale", "de_DE"});
    ASSERT_EQ(german.exitStatus, 0) << german.standardError;
    const json description = json::parse(german.standardOutput);
    EXPECT_EQ(description.at("displayName"), "Quellin-Route");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(description.at("description").get<std::string>().rfind("Schnellzugriff", 0), 0u)
        << description.dump();
}

}  // namespace
