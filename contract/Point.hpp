#pragma once
// A point in points in a widget's own coordinates: the origin at its top-leading corner, x to
// the trailing edge, y down. A plain value.

namespace contract {

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace contract
