/*
 * Finds tap points by trial: candidate points of a frame go through a test until one passes. Each
 * link and the widget as a whole run that same search over their own frame, and both tests demand
 * a point on the picture and inside the widget's shape. They differ in how links count: a link's
 * point must resolve to its own URL, the widget's point must lie in no link frame.
 */
#include "host/window/KeyboardTaps.hpp"

#include <functional>

#include "contract/FamilySizes.hpp"
#include "contract/WidgetShape.hpp"

namespace host {

namespace {

/// Calls `accept` with the centre of `frame` and then with ever finer grids over it, until it
/// takes one; the point it took. The centre comes first: there a link's text usually lies.
std::optional<contract::TapPoint> firstPointOf(
    const contract::Frame& frame, const std::function<bool(contract::TapPoint)>& accept) {
    const contract::TapPoint centre{frame.x + frame.width / 2, frame.y + frame.height / 2};
    if (accept(centre)) return centre;
    for (const int cells : {4, 8, 16, 32}) {
        for (int row = 0; row < cells; ++row) {
            for (int column = 0; column < cells; ++column) {
                // The half aims at the middle of a cell: 4 cells over a width of 100 give 12.5,
                // 37.5, 62.5 and 87.5, so the frame's edges are not tried.
                const contract::TapPoint point{frame.x + frame.width * (column + 0.5) / cells,
                                               frame.y + frame.height * (row + 0.5) / cells};
                if (accept(point)) return point;
            }
        }
    }
    // By now 1 + 16 + 64 + 256 + 1024 = 1361 points have been refused.
    return std::nullopt;
}

}  // namespace

KeyboardTargets keyboardTargets(const contract::AnsweredPicture& picture,
                                contract::WidgetFamily family) {
    const auto onWidget = [&](contract::TapPoint point) {
        return point.x >= 0 && point.y >= 0 && point.x < picture.width &&
               point.y < picture.height &&
               contract::widgetShapeContains(family, contract::defaultDeviceSizes(), point.x,
                                             point.y);
    };
    KeyboardTargets targets;
    for (const contract::LinkRegion& link : picture.links) {
        const std::optional<contract::TapPoint> point =
            firstPointOf(link.frame, [&](contract::TapPoint candidate) {
                // URLs are compared, not links, so a link overlapped by another with the same URL
                // can still use the shared area.
                return link.frame.contains(candidate.x, candidate.y) && onWidget(candidate) &&
                       picture.urlAt(candidate.x, candidate.y) == link.url;
            });
        if (point) targets.links.push_back(KeyboardLink{link.label, link.frame, *point});
    }
    const contract::Frame whole{0, 0, static_cast<double>(picture.width),
                                static_cast<double>(picture.height)};
    const std::optional<contract::TapPoint> free =
        firstPointOf(whole, [&](contract::TapPoint candidate) {
            if (!onWidget(candidate)) return false;
            for (const contract::LinkRegion& link : picture.links) {
                if (link.frame.contains(candidate.x, candidate.y)) return false;
            }
            return true;
        });
    targets.widgetPoint = free.value_or(contract::TapPoint{whole.width / 2, whole.height / 2});
    return targets;
}

}  // namespace host
