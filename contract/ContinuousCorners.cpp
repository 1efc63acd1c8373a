#include "contract/ContinuousCorners.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace contract {

namespace {

// One corner in its own coordinates: `along` is the distance from the corner point back
// along the edge that leads into it, `across` the distance along the edge that leaves it.
// The curve runs from (reach, 0) to (0, reach) and is symmetric about the diagonal.
struct CornerGeometry {
    double radius = 0;
    double smoothing = 0;

    [[nodiscard]] double reach() const { return (1 + smoothing) * radius; }

    /// The three curves of the corner, in corner coordinates, as (along, across) points.
    [[nodiscard]] std::array<CubicCurve, 3> curves() const {
        const double r = radius;
        // The arc keeps the middle of the quarter circle; the eased parts replace its ends.
        const double eased = std::numbers::pi / 4 * smoothing;      // angle each eased part turns
        const double arc = std::numbers::pi / 2 * (1 - smoothing);  // angle the arc turns
        // The quarter circle at angle t, from (r, 0) at t = 0 to (0, r) at t = pi/2.
        const auto onCircle = [r](double t) {
            return Point{r * (1 - std::sin(t)), r * (1 - std::cos(t))};
        };
        const Point arcStart = onCircle(eased);
        const Point arcEnd = onCircle(std::numbers::pi / 2 - eased);
        // The eased curve meets the arc along its tangent, which crosses the edge here: the
        // curve's second control point, so that the two join without a kink.
        const double toEdge = r * std::tan(eased / 2);
        const Point tangentOnEdge{arcStart.x + toEdge * std::cos(eased), 0};
        // The first control point lies on the edge as well, twice as far from the curve's start
        // as from the second, so that the bend grows smoothly from nothing at the edge.
        const Point start{reach(), 0};
        const Point firstControl{start.x - (start.x - tangentOnEdge.x) * 2 / 3, 0};
        // A circular arc of this angle as one cubic curve, off by far less than a pixel.
        const double handle = 4.0 / 3.0 * std::tan(arc / 4) * r;
        const Point arcFirstControl{arcStart.x - handle * std::cos(eased),
                                    arcStart.y + handle * std::sin(eased)};
        const auto mirrored = [](Point p) { return Point{p.y, p.x}; };
        return {{
            {start, firstControl, tangentOnEdge, arcStart},
            {arcStart, arcFirstControl, mirrored(arcFirstControl), arcEnd},
            {arcEnd, mirrored(tangentOnEdge), mirrored(firstControl), mirrored(start)},
        }};
    }
};

[[nodiscard]] CornerGeometry cornerGeometry(const ContinuousCorners& shape) {
    // A corner may take at most half of the shorter side along each edge.
    const double room = std::max(0.0, std::min(shape.size.width, shape.size.height) / 2);
    CornerGeometry corner{std::clamp(shape.radius, 0.0, room), ContinuousCorners::smoothing};
    if (corner.radius > 0 && corner.reach() > room)
        corner.smoothing = std::max(0.0, room / corner.radius - 1);
    return corner;
}

/// Widget coordinates of a point given in the coordinates of corner `index` (clockwise from
/// the top-trailing corner).
[[nodiscard]] Point placedInCorner(int index, Point local, PointSize size) {
    switch (index) {
        case 0:
            return {size.width - local.x, local.y};  // top-trailing
        case 1:
            return {size.width - local.y, size.height - local.x};  // bottom-trailing
        case 2:
            return {local.x, size.height - local.y};  // bottom-leading
        default:
            return {local.y, local.x};  // top-leading
    }
}

[[nodiscard]] CubicCurve placedInCorner(int index, const CubicCurve& curve, PointSize size) {
    return {placedInCorner(index, curve.start, size), placedInCorner(index, curve.control1, size),
            placedInCorner(index, curve.control2, size), placedInCorner(index, curve.end, size)};
}

/// True when `point` (corner coordinates) lies between the corner point and its curve: the
/// part of the rectangle the corner cuts away. Tested against the curves drawn as short
/// straight pieces, a few thousandths of a point from the true curve.
[[nodiscard]] bool cutAway(const CornerGeometry& corner, Point point) {
    constexpr int kPiecesPerCurve = 24;
    std::vector<Point> polygon{{0, 0}};
    for (const CubicCurve& curve : corner.curves()) {
        for (int i = 0; i < kPiecesPerCurve; ++i)
            polygon.push_back(curve.at(static_cast<double>(i) / kPiecesPerCurve));
    }
    polygon.push_back({0, corner.reach()});
    // Crossings of a ray towards +x: odd means inside the cut-away region.
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point& a = polygon[i];
        const Point& b = polygon[j];
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace

Point CubicCurve::at(double t) const {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * start.x + b * control1.x + c * control2.x + d * end.x,
            a * start.y + b * control1.y + c * control2.y + d * end.y};
}

std::array<CubicCurve, 12> ContinuousCorners::curves() const {
    const std::array<CubicCurve, 3> local = cornerGeometry(*this).curves();
    std::array<CubicCurve, 12> placed;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i < 3; ++i)
            placed[static_cast<std::size_t>(corner * 3 + i)] =
                placedInCorner(corner, local[static_cast<std::size_t>(i)], size);
    }
    return placed;
}

bool ContinuousCorners::contains(Point point) const {
    if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height) return false;
    const CornerGeometry corner = cornerGeometry(*this);
    const double reach = corner.reach();
    // Corner coordinates of the point for each corner, in the order `placedInCorner` uses.
    const std::array<Point, 4> local{{
        {size.width - point.x, point.y},
        {size.height - point.y, size.width - point.x},
        {point.x, size.height - point.y},
        {point.y, point.x},
    }};
    for (const Point& p : local) {
        if (p.x < reach && p.y < reach && cutAway(corner, p)) return false;
    }
    return true;
}

}  // namespace contract
