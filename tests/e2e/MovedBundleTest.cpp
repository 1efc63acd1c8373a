// The extension library and its drawing library read one bundle: the one the launcher runs
// from. The drawing library carries its own copy of the base services and finds the main bundle
// by itself, so a copy of the bundle moved elsewhere, with string tables and a header face of
// its own, shows whether the texts it measures and draws, the direction it lays them out in and
// the faces it draws with come from that copy, as the texts the extension resolves do.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp"
#include "e2e/CopiedBundles.hpp"
#include "e2e/DrawnWidget.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using drawing_tests::findNode;
using drawing_tests::frameOf;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::runProcess;

constexpr const char* kRunning =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";
constexpr const char* kHeaderFont = "Unbounded-Black";

class MovedBundle : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;
    e2e_support::CopiedBundles bundles = e2e_support::copyBundles(
        scratch, "moved", "<key>QuellinAppGroup</key><string>group.e2e.moved</string>");

    void SetUp() override {
        // Tables the built bundle does not have: German and Arabic names for the two links.
        scratch.write(
            fs::relative(bundles.appex / "de.lproj" / "Localizable.strings", scratch.path()),
            "\"Map\" = \"Karte\";\n\"Routes\" = \"Strecken\";\n");
        scratch.write(
            fs::relative(bundles.appex / "ar.lproj" / "Localizable.strings", scratch.path()),
            "\"Map\" = \"خريطة\";\n\"Routes\" = \"مسارات\";\n");
        const ProcessResult written = runProcess(
            {(bundles.tool / "quellin-snapshot").string(), "write"}, environment(), kRunning);
        ASSERT_EQ(written.exitStatus, 0) << written.standardError;
    }

    [[nodiscard]] std::map<std::string, std::string> environment() const {
        return {{"XDG_DATA_HOME", (scratch.path() / "data").string()},
                {"LANG", "en_US.UTF-8"},
                {"TZ", "UTC"}};
    }

    [[nodiscard]] ProcessResult render(const std::string& locale) const {
        return runProcess({(bundles.appex / "quellin-widgets").string(), "render", "--family",
                           "systemMedium", "--format", "tree", "--now", "2025-12-15T14:00:30Z",
                           "--locale", locale, "--time-zone", "UTC"},
                          environment());
    }
};

TEST_F(MovedBundle, DrawingLibraryDrawsTheTextsOfTheBundleTheLauncherRunsFrom) {
    struct Case {
        const char* locale;
        const char* map;
        const char* routes;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"de_DE", "Karte", "Strecken", false},
        {"ar", "خريطة", "مسارات", true},
        // The control: no table for the locale, so the keys are shown as written.
        {"fr_FR", "Map", "Routes", false},
    };
    for (const Case& c : cases) {
        const ProcessResult result = render(c.locale);
        ASSERT_EQ(result.exitStatus, 0) << c.locale << ": " << result.standardError;
        const json document = json::parse(result.standardOutput, nullptr, false);
        ASSERT_TRUE(document.is_object() && document.contains("tree"))
            << c.locale << ": " << result.standardOutput;
        const json& tree = document.at("tree");
        std::map<std::string, const json*> labels;
        for (const char* key : {"Map", "Routes"}) {
            labels[key] = findNode(tree, [key](const json& node) {
                return node.at("type") == "Label" && node.value("key", "") == key;
            });
            ASSERT_NE(labels[key], nullptr) << c.locale << ": no label for " << key;
        }
        // "title" is the text the extension resolved, "drawnText" the one the drawing library
        // measured and drew; both must be the moved bundle's translation.
        for (const auto& [key, expected] :
             {std::pair{"Map", c.map}, std::pair{"Routes", c.routes}}) {
            EXPECT_EQ(labels[key]->value("title", ""), expected) << c.locale << ": " << key;
            EXPECT_EQ(labels[key]->value("drawnText", ""), expected) << c.locale << ": " << key;
        }
        // The localization chosen from the moved bundle also sets the direction of the layout.
        const bool mapIsRightOfRoutes =
            frameOf(*labels["Map"]).midX() > frameOf(*labels["Routes"]).midX();
        EXPECT_EQ(mapIsRightOfRoutes, c.rightToLeft) << c.locale;
    }
}

TEST_F(MovedBundle, DrawingLibraryDrawsWithTheFontsOfTheBundleTheLauncherRunsFrom) {
    auto mentionsHeaderFont = [](const ProcessResult& result) {
        return result.standardError.find(kHeaderFont) != std::string::npos;
    };
    fs::remove_all(bundles.appex / "Fonts");
    const ProcessResult without = render("en_US");
    ASSERT_EQ(without.exitStatus, 0) << without.standardError;
    EXPECT_TRUE(mentionsHeaderFont(without))
        << "a bundle without the face says it drew the system face instead: "
        << without.standardError;

    // Any face serves as the header face for this: Inter Black, which the build found.
    const fs::path face = ui::system_fonts::interFiles.back();
    fs::create_directories(bundles.appex / "Fonts");
    fs::copy_file(face,
                  bundles.appex / "Fonts" / (std::string(kHeaderFont) + face.extension().string()));
    const ProcessResult with = render("en_US");
    ASSERT_EQ(with.exitStatus, 0) << with.standardError;
    EXPECT_FALSE(mentionsHeaderFont(with))
        << "the moved bundle's face was found: " << with.standardError;
}

}  // namespace
