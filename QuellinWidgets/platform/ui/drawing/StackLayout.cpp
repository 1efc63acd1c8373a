// Stacks: how a VStack or HStack shares its length among its children.
//
// Every child is first asked for its ideal length. When the ideals fit, fixed children get
// theirs and the room left over is shared equally by the spacers and the views that grow
// (colours, gradients, progress bars across). When they do not fit, spacers and growing views
// keep their minimum, fixed views (symbols, bars) keep their ideal, and the views holding
// text share what remains, levelled so that a short text keeps its full size and a long one
// shrinks or is cut; the stack stays within its proposal whenever its children can give way.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/LayoutEngine.hpp"

namespace ui {

namespace {

enum class ChildKind { spacer, growing, fixed, holdsText };

[[nodiscard]] bool isText(const View& view) {
    return std::holds_alternative<TextElement>(view.element()) ||
           std::holds_alternative<LabelElement>(view.element());
}

[[nodiscard]] bool holdsText(const View& view) {
    return isText(view) || std::any_of(view.children().begin(), view.children().end(), holdsText);
}

[[nodiscard]] double lengthAlong(const LayoutNode& node, Axis axis) {
    return axis == Axis::horizontal ? node.frame.width : node.frame.height;
}

/// The level at which the views `indices`, each taking min(max(level, least), ideal), fill
/// `room`: 0 when even their least lengths do not fit, their longest ideal when all fit.
[[nodiscard]] double waterLevel(const std::vector<std::size_t>& indices,
                                const std::vector<double>& least, const std::vector<double>& ideal,
                                double room) {
    const auto filled = [&](double level) {
        double sum = 0;
        for (std::size_t i : indices) sum += std::max(least[i], std::min(level, ideal[i]));
        return sum;
    };
    double low = 0, high = 0;
    for (std::size_t i : indices) high = std::max(high, ideal[i]);
    if (filled(high) <= room) return high;
    if (filled(low) >= room) return low;
    // The sum grows with the level, so halving the interval homes in on it; 60 halvings
    // take any length in points far below a Pango unit.
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        (filled(middle) <= room ? low : high) = middle;
    }
    return low;
}

}  // namespace

LayoutNode LayoutEngine::layoutStack(LayoutNode stack, Axis axis, std::optional<double> spacing,
                                     CrossAlignment alignment, ProposedSize proposal) {
    const std::vector<View>& children = stack.view.children();
    const ResolvedStyle& style = stack.style;
    const std::size_t count = children.size();
    const Axis cross = axis == Axis::horizontal ? Axis::vertical : Axis::horizontal;
    const std::optional<double> available = proposal.along(axis);
    const double gap = spacing.value_or(defaultStackSpacing);
    const double totalSpacing = count > 1 ? gap * static_cast<double>(count - 1) : 0;

    std::vector<ChildKind> kinds(count);
    std::vector<LayoutNode> nodes(count);
    std::vector<double> minimum(count, 0);
    std::vector<double> ideal(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const View& child = children[i];
        if (const auto* spacer = std::get_if<SpacerElement>(&child.element())) {
            kinds[i] = ChildKind::spacer;
            minimum[i] = spacer->minLength.value_or(defaultSpacerMinLength);
        } else if (expands(child, axis, axis)) {
            kinds[i] = ChildKind::growing;
            nodes[i] = layout(child, proposal.with(axis, 0.0), style, axis);
            minimum[i] = lengthAlong(nodes[i], axis);
        } else {
            kinds[i] = holdsText(child) ? ChildKind::holdsText : ChildKind::fixed;
            nodes[i] = layout(child, proposal.with(axis, std::nullopt), style, axis);
            ideal[i] = lengthAlong(nodes[i], axis);
        }
    }

    std::vector<double> flexibleShare(count, 0);  // extra length for spacers and growing views
    if (available) {
        double idealSum = 0, flexibleMinimum = 0, fixedSum = 0;
        std::size_t flexibleCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (kinds[i] == ChildKind::spacer || kinds[i] == ChildKind::growing) {
                flexibleMinimum += minimum[i];
                ++flexibleCount;
            } else {
                idealSum += ideal[i];
                if (kinds[i] == ChildKind::fixed) fixedSum += ideal[i];
            }
        }
        const double needed = idealSum + flexibleMinimum + totalSpacing;
        if (needed <= *available) {
            if (flexibleCount > 0) {
                const double share = (*available - needed) / static_cast<double>(flexibleCount);
                std::fill(flexibleShare.begin(), flexibleShare.end(), share);
            }
        } else {
            // Short of room: every view holding text gives way between its ideal and its least
            // length (what it takes when offered none: its texts at their minimum scale, cut).
            // They are levelled like water, each taking min(max(level, least), ideal) at the one
            // level that fills the room, so the longest give way first and a short text keeps
            // its full size. Texts settle on whole hundredths of their size and some views
            // cannot give way at all, so the level is found again for those still to come.
            std::vector<std::size_t> order;
            std::vector<double> least(count, 0);
            for (std::size_t i = 0; i < count; ++i) {
                if (kinds[i] != ChildKind::holdsText) continue;
                order.push_back(i);
                const LayoutNode squeezed =
                    layout(children[i], proposal.with(axis, 0.0), style, axis);
                least[i] = std::min(lengthAlong(squeezed, axis), ideal[i]);
            }
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return ideal[a] < ideal[b]; });
            double room = *available - totalSpacing - flexibleMinimum - fixedSum;
            for (std::size_t j = 0; j < order.size(); ++j) {
                const std::size_t i = order[j];
                const std::vector<std::size_t> rest(order.begin() + static_cast<std::ptrdiff_t>(j),
                                                    order.end());
                const double target =
                    std::max(least[i], std::min(waterLevel(rest, least, ideal, room), ideal[i]));
                if (target < ideal[i])
                    nodes[i] = layout(children[i], proposal.with(axis, target), style, axis);
                // A text cut between two characters comes out a little narrower than its share;
                // it keeps the whole share, as it needs more, so what follows stays in place.
                if (axis == Axis::horizontal && isText(children[i]) &&
                    nodes[i].frame.width < target) {
                    nodes[i].frame.width = target;
                }
                room -= lengthAlong(nodes[i], axis);
            }
            // Whatever else is left over (texts settle on whole hundredths of their size) goes
            // to the spacers, so that trailing and bottom views still reach the edge.
            if (room > 0 && flexibleCount > 0) {
                std::fill(flexibleShare.begin(), flexibleShare.end(),
                          room / static_cast<double>(flexibleCount));
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (kinds[i] == ChildKind::spacer ||
            (kinds[i] == ChildKind::growing && flexibleShare[i] > 0)) {
            nodes[i] = layout(children[i], proposal.with(axis, minimum[i] + flexibleShare[i]),
                              style, axis);
        }
    }

    // The stack is as long as its children and spacing, and as thick as its thickest child.
    double length = totalSpacing;
    double thickness = 0;
    for (const LayoutNode& node : nodes) {
        length += lengthAlong(node, axis);
        thickness = std::max(thickness, lengthAlong(node, cross));
    }
    stack.frame =
        axis == Axis::horizontal ? Rect{0, 0, length, thickness} : Rect{0, 0, thickness, length};

    double position = 0;
    for (LayoutNode& node : nodes) {
        const double free = thickness - lengthAlong(node, cross);
        const double offset = alignment == CrossAlignment::start ? 0
                              : alignment == CrossAlignment::end ? free
                                                                 : free / 2;
        if (axis == Axis::horizontal) {
            translate(node, position - node.frame.x, offset - node.frame.y);
        } else {
            translate(node, offset - node.frame.x, position - node.frame.y);
        }
        position += lengthAlong(node, axis) + gap;
        stack.children.push_back(std::move(node));
    }
    return stack;
}

}  // namespace ui
