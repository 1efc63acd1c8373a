// `preview --out DIR` through the real launcher: every source (each timeline entry, the
// placeholder, the gallery preview) in every family and scheme, a contact sheet whose pictures
// all exist, and captions that say what each picture shows.

#include <regex>
#include <set>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

struct Figure {
    std::string source;
    int width = 0, height = 0;
    std::string caption;
};

/// The figures of the contact sheet, in page order.
std::vector<Figure> figuresOf(const std::string& page) {
    static const std::regex figure(
        R"re(<img src="([^"]+)" width="(\d+)" height="(\d+)"[^>]*>\s*<figcaption>([^<]*)</figcaption>)re");
    std::vector<Figure> figures;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), figure);
         it != std::sregex_iterator(); ++it) {
        figures.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3]), (*it)[4]});
    }
    return figures;
}

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

class Gallery : public DrawnWidget {
  protected:
    /// How many entries the provider's timeline has at `now`.
    [[nodiscard]] std::size_t timelineEntries(const std::string& now) const {
        const ProcessResult result = host({"timeline"}, now);
        if (result.exitStatus != 0) return 0;
        return json::parse(result.standardOutput).at("entries").size();
    }
};

TEST_F(Gallery, ContactSheetShowsEverySourceFamilyAndScheme) {
    struct Case {
        const char* name;
        json snapshot;
        const char* now;
        std::size_t entries;  // in the timeline at `now`
    };
    const Case cases[] = {
        {"fresh route", runningSnapshot(), kFreshNow, 2},
        {"stale route", runningSnapshot(), kStaleNow, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(write(c.snapshot)) << c.name;
        ASSERT_EQ(timelineEntries(c.now), c.entries) << c.name;
        const fs::path folder = scratch.path() / (std::string("gallery ") + c.name);
        const ProcessResult result = host({"preview", "--out", folder.string()}, c.now);
        ASSERT_EQ(result.exitStatus, 0) << c.name << ": " << result.standardError;

        const fs::path page = folder / "index.html";
        EXPECT_EQ(result.standardOutput, fs::absolute(page).string() + "\n")
            << c.name << ": prints the page";
        const std::string html = testing_support::readFile(page);
        ASSERT_FALSE(html.empty()) << c.name;
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << c.name;

        const std::vector<Figure> figures = figuresOf(html);
        // Each timeline entry, the placeholder and the preview, in five families and two schemes;
        // then the first entry in five families at four text sizes, light.
        const std::size_t textSizes = 4;
        const std::size_t expected = (c.entries + 2) * 5 * 2 + textSizes * 5;
        EXPECT_EQ(figures.size(), expected) << c.name;
        EXPECT_EQ(occurrences(html, "<img "), expected)
            << c.name << ": every picture has a caption";

        std::set<std::string> sources, pictured;
        std::map<std::string, int> perFamily, perScheme;
        for (const Figure& figure : figures) {
            const std::string what = std::string(c.name) + ", " + figure.source;
            EXPECT_TRUE(sources.insert(figure.source).second) << what << " appears twice";
            const auto image = PngImage::read(folder / figure.source);
            ASSERT_TRUE(image) << what << " is missing or unreadable";
            // Drawn at three pixels per point and shown at its size in points.
            EXPECT_EQ(image->width(), figure.width * 3) << what;
            EXPECT_EQ(image->height(), figure.height * 3) << what;

            std::string family, scheme;
            for (const Family& f : declaredFamilies()) {
                if (figure.caption.find(f.name) != std::string::npos) family = f.name;
            }
            for (const char* s : {"light", "dark"}) {
                if (figure.caption.find(std::string(" ") + s + " ") != std::string::npos)
                    scheme = s;
            }
            EXPECT_FALSE(family.empty())
                << what << ": caption \"" << figure.caption << "\" names the family";
            EXPECT_FALSE(scheme.empty())
                << what << ": caption \"" << figure.caption << "\" names the scheme";
            if (!family.empty()) {
                const Family& f = familyNamed(family);
                EXPECT_EQ(figure.width, f.width) << what;
                EXPECT_EQ(figure.height, f.height) << what;
            }
            EXPECT_TRUE(
                std::regex_search(figure.caption, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
                << what << ": caption \"" << figure.caption << "\" gives the entry's date";
            const bool fresh = figure.caption.find("fresh") != std::string::npos;
            const bool stale = figure.caption.find("stale") != std::string::npos;
            EXPECT_NE(fresh, stale)
                << what << ": caption \"" << figure.caption << "\" says fresh or stale";
            ++perFamily[family];
            ++perScheme[scheme];
            pictured.insert(family + "/" + scheme);
        }
        EXPECT_EQ(pictured.size(), 10u) << c.name;
        for (const auto& [family, count] : perFamily) {
            EXPECT_EQ(count, static_cast<int>((c.entries + 2) * 2 + textSizes))
                << c.name << ", " << family;
        }
        EXPECT_EQ(perScheme["dark"], static_cast<int>((c.entries + 2) * 5)) << c.name;
        EXPECT_EQ(perScheme["light"], static_cast<int>((c.entries + 2) * 5 + textSizes * 5))
            << c.name;
        for (const char* size : {"large", "xxxLarge", "accessibility3", "accessibility5"}) {
            EXPECT_EQ(occurrences(html, std::string(" · ") + size + " · "), 5u)
                << c.name << ", " << size;
        }
        // The folder holds the page and the pictures it shows, nothing else.
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            ++files;
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "index.html" || sources.count(name) == 1)
                << c.name << ": stray file " << name;
        }
        EXPECT_EQ(files, expected + 1) << c.name;
    }
}

TEST_F(Gallery, CaptionsFollowTheTimelineFromFreshToStale) {
    ASSERT_TRUE(write(runningSnapshot()));
    const fs::path folder = scratch.path() / "gallery";
    const ProcessResult result = host({"preview", "--out", folder.string()}, kFreshNow);
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    const std::vector<Figure> figures = figuresOf(testing_support::readFile(folder / "index.html"));
    // The first entry is shown at the pinned clock, the second when the report turns stale.
    std::size_t first = 0, second = 0;
    for (const Figure& figure : figures) {
        if (figure.caption.find("2025-12-15T14:00:30Z") != std::string::npos) {
            ++first;
            EXPECT_NE(figure.caption.find("fresh"), std::string::npos) << figure.caption;
        }
        if (figure.caption.find("2025-12-15T14:02:00Z") != std::string::npos) {
            ++second;
            EXPECT_NE(figure.caption.find("stale"), std::string::npos) << figure.caption;
        }
    }
    EXPECT_GE(first, 10u);
    EXPECT_EQ(second, 10u);
}

TEST_F(Gallery, RefusesAMissingOrUnusableFolder) {
    ASSERT_TRUE(write(runningSnapshot()));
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
