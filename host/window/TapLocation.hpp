#pragma once
// Where on a widget a click lands. The window draws each widget picture at its point size,
// centred in the space the toolkit gives it; the toolkit's coordinates are logical pixels, one
// per point at every scale factor, so a click maps to points by its offset from the picture.

#include <optional>

#include "contract/Point.hpp"

namespace host {

/// A picture drawn at `pictureWidth` x `pictureHeight` points, centred in a widget of
/// `allocatedWidth` x `allocatedHeight`.
struct PicturePlacement {
    double allocatedWidth = 0, allocatedHeight = 0;
    double pictureWidth = 0, pictureHeight = 0;

    /// The picture's top-leading corner in the widget's coordinates.
    [[nodiscard]] double left() const { return (allocatedWidth - pictureWidth) / 2; }
    [[nodiscard]] double top() const { return (allocatedHeight - pictureHeight) / 2; }
};

/// The point of the picture under a click at (`x`, `y`) in the widget's coordinates; nothing
/// when the click lies beside the picture (the top and leading edges belong to it, the others
/// do not).
[[nodiscard]] std::optional<contract::Point> tapPointAt(double x, double y,
                                                        const PicturePlacement& placement);

}  // namespace host
