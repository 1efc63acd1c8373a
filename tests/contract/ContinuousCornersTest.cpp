// Continuous corners: an unbroken outline whose corners ease into the edges, touch the circular
// corner of the same radius at its middle and stay inside it, and the containment test the host
// hit-tests and clips with.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "contract/ContinuousCorners.hpp"

namespace {

using namespace contract;

constexpr double kTolerance = 1e-9;

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// The cross product of (b - a) and (c - a): zero when the three points lie on one line.
double cross(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

const PointSize kMedium{338, 158};

TEST(ContinuousCorners, OutlineIsUnbrokenAndSmoothWhereItsPiecesMeet) {
    const auto curves = ContinuousCorners{kMedium, 22}.curves();
    for (std::size_t corner = 0; corner < 4; ++corner) {
        for (std::size_t i = 0; i < 2; ++i) {
            const CubicCurve& a = curves[corner * 3 + i];
            const CubicCurve& b = curves[corner * 3 + i + 1];
            EXPECT_LT(distance(a.end, b.start), kTolerance)
                << "corner " << corner << " joint " << i;
            // The tangents on both sides of the joint lie on one line: no kink.
            EXPECT_NEAR(cross(a.control2, a.end, b.control1) / distance(a.control2, b.control1), 0,
                        1e-9)
                << "corner " << corner << " joint " << i;
        }
        // Each corner leaves along the edge it ends on, so the straight edge joins it smoothly.
        const CubicCurve& first = curves[corner * 3];
        const CubicCurve& last = curves[corner * 3 + 2];
        const CubicCurve& next = curves[(corner * 3 + 3) % 12];
        EXPECT_NEAR(cross(first.start, first.control1, first.control2), 0, 1e-9)
            << "corner " << corner;
        EXPECT_NEAR(cross(last.control1, last.control2, last.end), 0, 1e-9) << "corner " << corner;
        EXPECT_NEAR(cross(last.control2, last.end, next.start), 0, 1e-9)
            << "edge after corner " << corner;
    }
    // Clockwise from the top edge: the first corner is the top-trailing one and starts on the top
    // edge.
    EXPECT_NEAR(curves[0].start.y, 0, kTolerance);
    EXPECT_NEAR(curves[2].end.x, kMedium.width, kTolerance);
}

TEST(ContinuousCorners, CornersEaseInFartherThanACircleAndMeetItInTheMiddle) {
    const double r = 22;
    const double reach = (1 + ContinuousCorners::smoothing) * r;
    const auto curves = ContinuousCorners{kMedium, r}.curves();
    // The top-trailing corner starts on the top edge, 1.6 radii before the corner.
    EXPECT_NEAR(curves[0].start.x, kMedium.width - reach, kTolerance);
    EXPECT_NEAR(curves[0].start.y, 0, kTolerance);
    EXPECT_NEAR(curves[2].end.x, kMedium.width, kTolerance);
    EXPECT_NEAR(curves[2].end.y, reach, kTolerance);
    // The middle of the arc is where a circular corner's middle is.
    const Point middle = curves[1].at(0.5);
    const Point centre{kMedium.width - r, r};
    EXPECT_NEAR(middle.x, centre.x + r * std::numbers::sqrt2 / 2, 1e-6);
    EXPECT_NEAR(middle.y, centre.y - r * std::numbers::sqrt2 / 2, 1e-6);
    // Everywhere else the corner lies on or inside the circular one, and never far from it.
    double deepest = 0;
    for (int i = 0; i < 3; ++i) {
        for (int step = 0; step <= 100; ++step) {
            const Point p = curves[static_cast<std::size_t>(i)].at(step / 100.0);
            if (p.x < centre.x || p.y > centre.y)
                continue;  // along the straight edges of a circular corner
            const double inside = r - distance(p, centre);
            EXPECT_GT(inside, -1e-4) << "curve " << i << " step " << step;
            deepest = std::max(deepest, inside);
        }
    }
    EXPECT_GT(deepest, 0.1);
    EXPECT_LT(deepest, 0.5);
}

TEST(ContinuousCorners, ContainsOnlyPointsInsideTheOutline) {
    const ContinuousCorners shape{kMedium, 22};
    struct Case {
        const char* name;
        Point point;
        bool inside;
    };
    const Case cases[] = {
        {"centre", {169, 79}, true},
        {"middle of the top edge", {169, 0}, true},
        {"on the top edge where a circular corner is still straight", {338 - 24, 0.1}, false},
        {"just below it", {338 - 24, 0.4}, true},
        {"inside a circular corner, outside this one", {338 - 20, 0.3}, false},
        {"inside both", {338 - 20, 0.5}, true},
        {"corner point", {0, 0}, false},
        {"near the bottom-leading corner, outside", {2, 156}, false},
        {"near the bottom-leading corner, inside", {10, 148}, true},
        {"near the bottom-trailing corner, outside", {336, 156}, false},
        {"left of the widget", {-1, 79}, false},
        {"below the widget", {169, 159}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(shape.contains(c.point), c.inside) << c.name;
}

TEST(ContinuousCorners, SmallShapesEaseLessThenRoundLess) {
    struct Case {
        const char* name;
        PointSize size;
        double radius;
        double reach;  // how far the corner runs along the shorter edge
    };
    const Case cases[] = {
        {"room for the whole corner", {158, 158}, 22, 35.2},
        {"room for the arc, not all of the easing", {60, 60}, 22, 30},
        {"no room even for the arc: a circle", {30, 30}, 22, 15},
        {"no radius", {30, 30}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto curves = ContinuousCorners{c.size, c.radius}.curves();
        EXPECT_NEAR(c.size.width - curves[0].start.x, c.reach, 1e-9) << c.name;
        EXPECT_NEAR(curves[2].end.y, c.reach, 1e-9) << c.name;
        EXPECT_TRUE(
            (ContinuousCorners{c.size, c.radius}.contains({c.size.width / 2, c.size.height / 2})))
            << c.name;
    }
}

}  // namespace
