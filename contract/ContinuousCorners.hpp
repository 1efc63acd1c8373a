#pragma once
// A rectangle with continuous ("squircle-like") corners, as the platform outlines its home
// widgets: the middle of each corner is a circular arc of the corner radius, eased into both
// edges by a cubic curve whose bend grows from nothing, so the outline never turns abruptly
// where an edge ends. A corner reaches (1 + smoothing) radii along each edge and stays inside
// the circular corner of the same radius. A plain value; pure functions, in points.

#include <array>

#include "contract/FamilySizes.hpp"
#include "contract/Point.hpp"

namespace contract {

struct CubicCurve {
    Point start, control1, control2, end;

    /// The point at `t` (0 at the start, 1 at the end).
    [[nodiscard]] Point at(double t) const;
};

struct ContinuousCorners {
    PointSize size;
    double radius = 0;

    /// How far past the arc each corner eases into its edges, as a share of the radius: the
    /// figure design tools use to match the platform's corners.
    static constexpr double smoothing = 0.6;

    /// The outline's corners, three curves each, clockwise from the top edge's trailing end
    /// (top-trailing, bottom-trailing, bottom-leading, top-leading); a straight edge joins
    /// each corner's last curve to the next corner's first. A rectangle too small for the
    /// corners gets less easing first, then a smaller radius.
    [[nodiscard]] std::array<CubicCurve, 12> curves() const;
    /// True when `point` lies inside the outline or on it.
    [[nodiscard]] bool contains(Point point) const;
};

}  // namespace contract
