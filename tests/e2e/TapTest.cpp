// Taps through the real launcher: the point's link, else the widget's own URL, found from the
// frames the launcher reports rather than from numbers written into the test.

#include <cstdio>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

// Compares the URL the launcher prints for a tap with the one expected from the layout. The tests
// first write a snapshot; those that need link positions then ask for the laid-out tree and read
// frames from it. Points go through tapAt, which folds a run's outcome into one string, while the
// last test reads the raw process result. The snapshot has to be written before the tree or a tap
// is requested, or the frames and the answers would describe different content.
constexpr const char* kMapURL = "quellin://map";
constexpr const char* kRoutesURL = "quellin://routes";

class Taps : public DrawnWidget {
  protected:
    /// The URL a tap at (x, y) opens, or the launcher's complaint prefixed with "refused: ".
    [[nodiscard]] std::string tapAt(const std::string& family, double x, double y) const {
        const ProcessResult result = host({"tap", "--family", family, "--at", coordinates(x, y)});
        // Status 2 is a refusal of the arguments. The sweeps below look for this exact prefix, so
        // the two must change together.
        if (result.exitStatus == 2) return "refused: " + result.standardError;
        // Other failures get a different prefix, so a crash is never counted as a refusal.
        if (result.exitStatus != 0)
            return "failed (" + std::to_string(result.exitStatus) + "): " + result.standardError;
        std::string url = result.standardOutput;
        // Strips one newline only, so a second one would still fail the comparison. The empty
        // check comes first because back() on an empty string is undefined.
        if (!url.empty() && url.back() == '\n') url.pop_back();
        return url;
    }

    static std::string coordinates(double x, double y) {
        char text[64];
        // %g keeps six significant digits and drops trailing zeros: (100, 158.5) becomes
        // "100,158.5".
        std::snprintf(text, sizeof text, "%g,%g", x, y);
        return text;
    }
};

TEST_F(Taps, MediumLinksOpenTheirOwnPlacesAndEverythingElseTheRouteList) {
    struct Case {
        const char* name;
        json snapshot;
    };
    const Case cases[] = {
        {"running", runningSnapshot()},
        {"never reported",
         json::parse(R"({"updatedAt":-63114076800,"status":"Open Quellin","routeState":"ready",)"
                     R"("hasRoute":false,"distance":"","mode":"Walk","progress":0,)"
                     R"("appearance":"system"})")},
        {"long status", runningWith({{"status", std::string(300, 'W')}})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(write(c.snapshot)) << c.name;
        const json laidOut = tree("systemMedium");
        ASSERT_FALSE(laidOut.is_null()) << c.name;
        // The pointers refer into laidOut, which must outlive them.
        const json* map = findNode(laidOut, linkTo(kMapURL));
        const json* routes = findNode(laidOut, linkTo(kRoutesURL));
        ASSERT_NE(map, nullptr) << c.name;
        ASSERT_NE(routes, nullptr) << c.name;
        const Frame mapFrame = frameOf(*map), routesFrame = frameOf(*routes);
        // A map wider than 10 points keeps the half-point insets below well inside it and apart
        // from its middle.
        ASSERT_GT(mapFrame.width, 10) << c.name << " " << mapFrame.describe();
        ASSERT_FALSE(mapFrame.overlaps(routesFrame, 0)) << c.name;

        struct Point {
            const char* where;
            double x, y;
            const char* url;
        };
        // Edges are probed from both sides: with the map's x at 200, a tap at 200.5 must open the
        // map and one at 199 the route list.
        const Point points[] = {
            {"middle of Map", mapFrame.midX(), mapFrame.midY(), kMapURL},
            {"leading edge of Map", mapFrame.x + 0.5, mapFrame.midY(), kMapURL},
            {"trailing edge of Map", mapFrame.maxX() - 0.5, mapFrame.midY(), kMapURL},
            {"top of Map", mapFrame.midX(), mapFrame.y + 0.5, kMapURL},
            {"bottom of Map", mapFrame.midX(), mapFrame.maxY() - 0.5, kMapURL},
            {"middle of Routes", routesFrame.midX(), routesFrame.midY(), kRoutesURL},
            {"just before Map", mapFrame.x - 1, mapFrame.midY(), kRoutesURL},
            {"just above Map", mapFrame.midX(), mapFrame.y - 1, kRoutesURL},
            {"header", 40, 26, kRoutesURL},
            {"leading margin", 6, 79, kRoutesURL},
        };
        for (const Point& p : points) {
            EXPECT_EQ(tapAt("systemMedium", p.x, p.y), p.url)
                << c.name << ", " << p.where << " " << mapFrame.describe();
        }
    }
}

TEST_F(Taps, EveryPointOfTheMediumFamilyOpensTheLinkItLiesIn) {
    ASSERT_TRUE(write(runningSnapshot()));
    const json laidOut = tree("systemMedium");
    ASSERT_FALSE(laidOut.is_null());
    const json* map = findNode(laidOut, linkTo(kMapURL));
    ASSERT_NE(map, nullptr);
    const Frame mapFrame = frameOf(*map);
    const Family& medium = familyNamed("systemMedium");
    // Sampling runs 1, 14, 27 and so on. Each point tapped costs one launcher run, so a finer step
    // slows the test quadratically.
    for (double y = 1; y < medium.height; y += 13) {
        for (double x = 1; x < medium.width; x += 13) {
            // Points on an edge could go either way; the cases above pin the edges down.
            if (std::abs(depthInside(medium, x, y)) < 0.5) continue;
            const std::string url = tapAt("systemMedium", x, y);
            // Negative depth means outside the family's shape, not just its rectangle: (1, 1) lies
            // within the rectangle but is cut off by the corner.
            if (depthInside(medium, x, y) < 0) {
                // rfind with position 0 can match only at the start, so 0 means the text begins
                // with the prefix.
                EXPECT_EQ(url.rfind("refused: ", 0), 0u)
                    << "(" << x << ", " << y << ") lies outside: " << url;
            } else {
                EXPECT_EQ(url, mapFrame.contains(x, y) ? kMapURL : kRoutesURL)
                    << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(Taps, EveryPointOfTheOtherFamiliesOpensTheRouteList) {
    ASSERT_TRUE(write(runningSnapshot()));
    for (const Family& family : declaredFamilies()) {
        if (std::string(family.name) == "systemMedium") continue;
        // Eight points across each side cross every row and column of content.
        const double stepX = family.width / 8, stepY = family.height / 8;
        // Starting half a step in centres the samples: a side of 160 gives a step of 20 and points
        // at 10, 30, up to 150.
        for (double y = stepY / 2; y < family.height; y += stepY) {
            for (double x = stepX / 2; x < family.width; x += stepX) {
                if (std::abs(depthInside(family, x, y)) < 0.5) continue;
                const std::string url = tapAt(family.name, x, y);
                if (depthInside(family, x, y) < 0) {
                    EXPECT_EQ(url.rfind("refused: ", 0), 0u)
                        << family.name << " (" << x << ", " << y << "): " << url;
                } else {
                    EXPECT_EQ(url, kRoutesURL) << family.name << " (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST_F(Taps, PointsOutsideTheWidgetAreRefusedNamingTheOption) {
    ASSERT_TRUE(write(runningSnapshot()));
    struct Case {
        const char* family;
        double x, y;
    };
    // These cover points past a side and points such as (1, 1), which only the corner's shape
    // excludes.
    const Case cases[] = {
        {"systemMedium", -1, 80},    {"systemMedium", 339, 80},        {"systemMedium", 100, 158.5},
        {"systemMedium", 1, 1},      {"systemSmall", 157, 157},        {"accessoryCircular", 3, 3},
        {"accessoryInline", 10, 27}, {"accessoryRectangular", 161, 1},
    };
    for (const Case& c : cases) {
        // Calls host directly because tapAt would discard the standard output that is checked
        // below.
        const ProcessResult result =
            host({"tap", "--family", c.family, "--at", coordinates(c.x, c.y)});
        EXPECT_EQ(result.exitStatus, 2) << c.family << " (" << c.x << ", " << c.y << ")";
        EXPECT_NE(result.standardError.find("--at"), std::string::npos)
            << c.family << ": " << result.standardError;
        EXPECT_TRUE(result.standardOutput.empty()) << c.family;
    }
}

}  // namespace
}  // namespace drawing_tests
