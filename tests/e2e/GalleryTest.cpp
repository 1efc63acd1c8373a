// `preview --out DIR` through the real launcher: the sheet shows every state the layouts tell
// apart once per family and scheme, each distinct picture once with every variant it stands for
// in its caption, the rows of text sizes, the other direction and every localization; it
// honours --scheme, draws a document's entries with --snapshot under the names
// `timeline --pictures` gives them, and refuses a folder it cannot use.

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

/// Every state the widget's previews declare, then the placeholder and the gallery's entry.
const std::vector<std::string> kStates = {
    "running · Spoofing · fresh",
    "running · Spoofing · stale",
    "running · Driving · fresh",
    "running · Driving · stale",
    "paused · fresh",
    "paused · stale",
    "finished · fresh",
    "finished · stale",
    "ready · fresh",
    "ready · stale",
    "not planned · fresh",
    "not planned · stale",
    "no remaining time",
    "long texts",
    "empty mode and distance",
    "no update",
    "placeholder",
    "gallery preview",
};
const char* const kLocalizations[] = {"ar", "de", "es", "fr", "he", "ja", "zh-Hans"};

class Gallery : public DrawnWidget {
  protected:
    /// The sheet drawn into a new folder with `options`; its listing (sheet.json).
    json sheet(const std::string& name, std::vector<std::string> options = {}) {
        folder = scratch.path() / name;
        std::vector<std::string> arguments{"preview", "--out", folder.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProcessResult result = host(arguments);
        EXPECT_EQ(result.exitStatus, 0) << name << ": " << result.standardError;
        EXPECT_EQ(result.standardOutput, (folder / "index.html").string() + "\n") << name;
        const json listing =
            json::parse(testing_support::readFile(folder / "sheet.json"), nullptr, false);
        EXPECT_TRUE(listing.is_object()) << name;
        return listing;
    }

    static const json& section(const json& listing, const std::string& title) {
        for (const json& each : listing.at("sections")) {
            if (each.at("title") == title) return each;
        }
        static const json none = {{"figures", json::array()}, {"variants", 0}};
        ADD_FAILURE() << "no section " << title;
        return none;
    }

    /// Each variant a section's figures stand for, as "state|family|scheme|textSize|direction|
    /// locale", with how many times it appears.
    static std::map<std::string, int> variantsOf(const json& listing, const std::string& title) {
        std::map<std::string, int> seen;
        for (const json& each : listing.at("sections")) {
            for (const json& figure : each.at("figures")) {
                for (const json& variant : figure.at("variants")) {
                    if (variant.at("section") != title) continue;
                    const std::string direction =
                        variant.at("layoutDirection").is_null()
                            ? std::string("-")
                            : variant.at("layoutDirection").get<std::string>();
                    ++seen[variant.at("state").get<std::string>() + "|" +
                           figure.at("family").get<std::string>() + "|" +
                           variant.at("scheme").get<std::string>() + "|" +
                           variant.at("textSize").get<std::string>() + "|" + direction + "|" +
                           variant.at("locale").get<std::string>()];
                }
            }
        }
        return seen;
    }

    fs::path folder;
};

TEST_F(Gallery, EveryStateAppearsOnceAndNoPictureTwice) {
    const json listing = sheet("sheet");
    ASSERT_TRUE(listing.is_object());

    // Every state in every family and scheme, once each.
    std::map<std::string, int> expected;
    for (const std::string& state : kStates) {
        for (const Family& family : declaredFamilies()) {
            for (const char* scheme : {"light", "dark"})
                expected[state + "|" + family.name + "|" + scheme + "|large|-|en_US"] = 1;
        }
    }
    EXPECT_EQ(variantsOf(listing, "States"), expected);

    // The rows: the first state at every size a widget draws at, the other direction, and
    // each localization the bundle ships, in the first scheme.
    std::map<std::string, int> sizes, direction, localizations;
    for (const Family& family : declaredFamilies()) {
        const std::string first =
            "running · Spoofing · fresh|" + std::string(family.name) + "|light|";
        for (const char* size :
             {"large", "xLarge", "xxLarge", "xxxLarge", "accessibility1", "accessibility2",
              "accessibility3", "accessibility4", "accessibility5"}) {
            sizes[first + size + "|-|en_US"] = 1;
        }
        direction[first + "large|rightToLeft|en_US"] = 1;
        for (std::string localization : kLocalizations) {
            std::replace(localization.begin(), localization.end(), '-', '_');
            localizations[first + "large|-|" + localization] = 1;
        }
    }
    EXPECT_EQ(variantsOf(listing, "Text sizes"), sizes);
    EXPECT_EQ(variantsOf(listing, "Layout direction"), direction);
    EXPECT_EQ(variantsOf(listing, "Localizations"), localizations);

    // Each picture is drawn once: no two files hold the same picture, and the variants that
    // look alike share the first one's file.
    std::set<std::string> files, contents, checksums;
    std::size_t variants = 0;
    for (const json& each : listing.at("sections")) {
        for (const json& figure : each.at("figures")) {
            const std::string file = figure.at("file");
            const std::string what = file;
            EXPECT_TRUE(files.insert(file).second) << what << " is shown twice";
            EXPECT_TRUE(checksums.insert(figure.at("checksum").get<std::string>()).second) << what;
            const std::string bytes = testing_support::readFile(folder / file);
            ASSERT_FALSE(bytes.empty()) << what << " is missing";
            EXPECT_TRUE(contents.insert(bytes).second) << what << " repeats another picture";
            const Family& family = familyNamed(figure.at("family"));
            EXPECT_EQ(figure.at("width"), family.width) << what;
            EXPECT_EQ(figure.at("height"), family.height) << what;
            const std::optional<PngImage> image = PngImage::read(folder / file);
            ASSERT_TRUE(image) << what;
            EXPECT_EQ(image->width(), family.width * 3) << what << ": three pixels per point";
            EXPECT_EQ(figure.at("variants").front().at("file"), file)
                << what << ": named after the first variant it stands for";
            for (const json& variant : figure.at("variants")) {
                ++variants;
                if (variant.at("file") != file) {
                    EXPECT_FALSE(fs::exists(folder / variant.at("file").get<std::string>()))
                        << variant.at("file") << " is drawn again although it repeats " << what;
                }
            }
            // Short captions: the family, the variants, the time of day; no date.
            EXPECT_EQ(figure.at("timeOfDay"), "14:00") << what;
            for (const json& line : figure.at("caption")) {
                EXPECT_FALSE(
                    std::regex_search(line.get<std::string>(), std::regex(R"(\d{4}-\d\d)")))
                    << what << ": " << line;
            }
        }
    }
    std::size_t planned = 0;
    for (const json& each : listing.at("sections"))
        planned += each.at("variants").get<std::size_t>();
    EXPECT_EQ(variants, planned) << "every variant drawn stands in exactly one figure";
    EXPECT_LT(files.size(), planned) << "pictures that look alike are drawn once";

    // The lock screen shows a widget alike in light and dark: one figure for both.
    bool lockScreenPairs = false;
    for (const json& figure : section(listing, "States").at("figures")) {
        if (figure.at("family") != "accessoryRectangular") continue;
        std::set<std::string> schemes;
        for (const json& variant : figure.at("variants")) schemes.insert(variant.at("scheme"));
        lockScreenPairs |= schemes == std::set<std::string>{"dark", "light"};
    }
    EXPECT_TRUE(lockScreenPairs);

    // The folder holds the page, its listing and the pictures it shows, nothing else.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "index.html" || name == "sheet.json" || files.contains(name))
            << "stray file " << name;
    }
    const std::string page = testing_support::readFile(folder / "index.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    for (const std::string& file : files)
        EXPECT_NE(page.find("src=\"" + file + "\""), std::string::npos) << file << " on the page";
}

TEST_F(Gallery, TheSchemeOptionIsHonoured) {
    for (const char* scheme : {"dark", "light"}) {
        const json listing = sheet(std::string("sheet-") + scheme, {"--scheme", scheme});
        std::set<std::string> schemes;
        for (const json& each : listing.at("sections")) {
            for (const json& figure : each.at("figures")) {
                for (const json& variant : figure.at("variants"))
                    schemes.insert(variant.at("scheme"));
            }
        }
        EXPECT_EQ(schemes, std::set<std::string>{scheme});
    }
}

TEST_F(Gallery, ADocumentsEntriesAreDrawnAndNumberedAsTheHostNumbersThem) {
    const fs::path document = scratch.write("running.json", runningSnapshot().dump());
    const json listing = sheet("document", {"--snapshot", document.string()});
    const json& entries = section(listing, "The document's entries");
    ASSERT_FALSE(entries.at("figures").empty());

    // The host's own request, with the same document: the same file names and the same bytes.
    const fs::path pictures = scratch.path() / "pictures";
    const ProcessResult timeline = host({"timeline", "--pictures", pictures.string(), "--scheme",
                                         "light,dark", "--snapshot", document.string()});
    ASSERT_EQ(timeline.exitStatus, 0) << timeline.standardError;
    std::set<std::string> states;
    for (const json& figure : entries.at("figures")) {
        const std::string file = figure.at("file");
        EXPECT_TRUE(file.starts_with("entry0-") || file.starts_with("entry1-")) << file;
        EXPECT_EQ(testing_support::readFile(folder / file),
                  testing_support::readFile(pictures / file))
            << file << " is the picture the host is given";
        for (const json& variant : figure.at("variants")) states.insert(variant.at("state"));
    }
    EXPECT_EQ(states, (std::set<std::string>{"entry 0 · fresh", "entry 1 · stale"}));
}

TEST_F(Gallery, RefusesAMissingOrUnusableFolder) {
    const ProcessResult withoutFolder = host({"preview"});
    EXPECT_EQ(withoutFolder.exitStatus, 2);
    EXPECT_NE(withoutFolder.standardError.find("--out"), std::string::npos)
        << withoutFolder.standardError;

    const fs::path file = scratch.write("occupied", "not a folder");
    const ProcessResult onAFile = host({"preview", "--out", file.string()});
    EXPECT_EQ(onAFile.exitStatus, 2);
    EXPECT_NE(onAFile.standardError.find("--out"), std::string::npos) << onAFile.standardError;
    EXPECT_EQ(testing_support::readFile(file), "not a folder");
}

}  // namespace
}  // namespace drawing_tests
