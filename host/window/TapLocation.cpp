/*
 * Subtracts the picture's corner from a click: with left at 50, x 70 becomes 20 and x 49 misses.
 */
#include "host/window/TapLocation.hpp"

namespace host {

std::optional<contract::Point> tapPointAt(double x, double y, const PicturePlacement& placement) {
    const contract::Point point{x - placement.left(), y - placement.top()};
    if (point.x < 0 || point.y < 0 || point.x >= placement.pictureWidth ||
        point.y >= placement.pictureHeight) {
        return std::nullopt;
    }
    return point;
}

}  // namespace host
