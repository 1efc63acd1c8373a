/*
 * Provides plain aggregates whose equality compares each field exactly, so two values that differ
 * only by rounding are unequal. A rectangle stores its origin and size, works out its far edges on
 * demand, and hands back moved or inset copies instead of changing in place.
 */
#pragma once
// Value geometry in points: unit points for gradients, sizes, points and rectangles, and the
// alignments with their names.

#include "foundation/NameTable.hpp"

namespace ui {

/// A point in a view's own unit square: (0, 0) top-leading, (1, 1) bottom-trailing.
struct UnitPoint {
    double x = 0, y = 0;
    [[nodiscard]] static constexpr UnitPoint topLeading() { return {0, 0}; }
    [[nodiscard]] static constexpr UnitPoint center() { return {0.5, 0.5}; }
    [[nodiscard]] static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
    friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] double maxX() const { return x + width; }
    [[nodiscard]] double maxY() const { return y + height; }
    // The test is half-open: the near edges belong to the rectangle and the far ones do not, so
    // rectangles side by side never both claim a point on their shared edge. With x = 0 and width
    // = 10, 0 is inside and 10 is outside. A zero or negative size holds no point.
    [[nodiscard]] bool contains(Point p) const {
        return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
    }
    [[nodiscard]] Rect offsetBy(double dx, double dy) const {
        return {x + dx, y + dy, width, height};
    }
    // Each inset comes off both sides, so the size loses it twice: width 100 with dx 8 becomes 84.
    // Negative insets grow the rectangle; the size is not clamped at zero.
    [[nodiscard]] Rect insetBy(double dx, double dy) const {
        return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

inline constexpr foundation::NameTable<HorizontalAlignment, 3> horizontalAlignmentNames{{
    {HorizontalAlignment::leading, "leading"},
    {HorizontalAlignment::center, "center"},
    {HorizontalAlignment::trailing, "trailing"},
}};
inline constexpr foundation::NameTable<VerticalAlignment, 3> verticalAlignmentNames{{
    {VerticalAlignment::top, "top"},
    {VerticalAlignment::center, "center"},
    {VerticalAlignment::bottom, "bottom"},
}};
/// A two-dimensional alignment, as used by backgrounds.
struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;
    [[nodiscard]] static constexpr Alignment center() { return {}; }
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

}  // namespace ui
