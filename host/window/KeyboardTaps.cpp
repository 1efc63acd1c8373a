#include "host/window/KeyboardTaps.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "contract/FamilySizes.hpp"
#include "contract/WidgetShape.hpp"

namespace host {

namespace {

/// No link: the widget's own URL answers there.
constexpr int kNoLink = -1;

bool showsText(std::string_view label) {
    return label.find_first_not_of(" \t\n\r\f\v") != std::string_view::npos;
}

/// What a screen reader calls a link that shows no text. A button without a name is read as
/// "button" alone, and nothing tells two of them apart; the link's place does, and says nothing
/// that a locked device hides, as its URL could (the place in the app it opens).
std::string nameByPlace(std::size_t index, std::size_t count) {
    return "Link " + std::to_string(index + 1) + " of " + std::to_string(count);
}

/// The widget's whole points, each holding the link a click at its centre opens: the last one
/// whose frame holds that centre, as `urlAt` decides. Painted link by link, so making it costs
/// each link its own area and finding a free point costs no pass over the other links.
class PointGrid {
  public:
    PointGrid(int columns, int rows)
        : columns_(columns),
          rows_(rows),
          owners_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), kNoLink) {}

    /// The columns (or rows) whose centres `frame` holds along one side: the first and one past
    /// the last; empty for a frame of no size, or one beyond the widget.
    struct Span {
        int first = 0, end = 0;
    };
    [[nodiscard]] static Span span(double origin, double length, int count) {
        if (!std::isfinite(origin) || !std::isfinite(length) || !(length > 0)) return {};
        // Near the edges the frame's own test decides, so the grid agrees with a click exactly.
        const auto holds = [&](int cell) {
            const double centre = cell + 0.5;
            return centre >= origin && centre < origin + length;
        };
        const auto clamped = [&](double cell) {
            return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(count)));
        };
        Span found{clamped(std::floor(origin - 0.5)), clamped(std::ceil(origin + length))};
        while (found.first < found.end && !holds(found.first)) ++found.first;
        while (found.end > found.first && !holds(found.end - 1)) --found.end;
        return found;
    }

    void paint(const contract::Frame& frame, int link) {
        const Span columns = span(frame.x, frame.width, columns_);
        const Span rows = span(frame.y, frame.height, rows_);
        for (int row = rows.first; row < rows.end; ++row) {
            std::fill_n(owners_.begin() + index(columns.first, row), columns.end - columns.first,
                        link);
        }
    }

    /// The first point of `frame` (the one holding its centre first, where a link's text
    /// usually lies, then row by row) that `accept` takes, given its column, row and owner.
    template <class Accept>
    [[nodiscard]] std::optional<contract::Point> firstPoint(const contract::Frame& frame,
                                                            const Accept& accept) const {
        const Span columns = span(frame.x, frame.width, columns_);
        const Span rows = span(frame.y, frame.height, rows_);
        if (columns.first == columns.end || rows.first == rows.end) return std::nullopt;
        const auto centreOf = [](const Span& s, double origin, double length) {
            const double centre = std::floor(origin + length / 2);
            return std::clamp(static_cast<int>(std::clamp(centre, -1.0, 1e9)), s.first, s.end - 1);
        };
        const int centreColumn = centreOf(columns, frame.x, frame.width);
        const int centreRow = centreOf(rows, frame.y, frame.height);
        if (accept(centreColumn, centreRow, owners_[index(centreColumn, centreRow)]))
            return pointAt(centreColumn, centreRow);
        for (int row = rows.first; row < rows.end; ++row) {
            for (int column = columns.first; column < columns.end; ++column) {
                if (accept(column, row, owners_[index(column, row)])) return pointAt(column, row);
            }
        }
        return std::nullopt;
    }

    /// How many points each of `links` links is on top at.
    [[nodiscard]] std::vector<std::size_t> pointsOnTop(std::size_t links) const {
        std::vector<std::size_t> counts(links, 0);
        for (const int owner : owners_) {
            if (owner != kNoLink) ++counts[static_cast<std::size_t>(owner)];
        }
        return counts;
    }

    [[nodiscard]] static contract::Point pointAt(int column, int row) {
        return {column + 0.5, row + 0.5};
    }

  private:
    [[nodiscard]] std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }

    int columns_, rows_;
    std::vector<int> owners_;
};

}  // namespace

KeyboardTargets keyboardTargets(const contract::AnsweredPicture& picture,
                                contract::WidgetFamily family) {
    // The family's size bounds the grid whatever the picture says of itself.
    const contract::PointSize size = contract::defaultDeviceSizes().widgetSize(family);
    const int columns = std::clamp(picture.width, 0, static_cast<int>(std::ceil(size.width)));
    const int rows = std::clamp(picture.height, 0, static_cast<int>(std::ceil(size.height)));
    PointGrid grid(columns, rows);
    for (std::size_t i = 0; i < picture.links.size(); ++i)
        grid.paint(picture.links[i].frame, static_cast<int>(i));
    const auto onShape = [&](int column, int row) {
        const contract::Point point = PointGrid::pointAt(column, row);
        return contract::widgetShapeContains(family, contract::defaultDeviceSizes(), point.x,
                                             point.y);
    };

    // A link on top nowhere, with no later link of its URL, is hidden everywhere: known at
    // once, without a search of its frame.
    const std::vector<std::size_t> onTop = grid.pointsOnTop(picture.links.size());
    std::unordered_map<std::string_view, std::size_t> lastOfURL;
    for (std::size_t i = 0; i < picture.links.size(); ++i) lastOfURL[picture.links[i].url] = i;

    KeyboardTargets targets;
    for (std::size_t i = 0; i < picture.links.size(); ++i) {
        const contract::LinkRegion& link = picture.links[i];
        if (onTop[i] == 0 && lastOfURL[link.url] == i) continue;
        // A point where a click opens this link: the link on top there has its URL.
        const std::optional<contract::Point> point =
            grid.firstPoint(link.frame, [&](int column, int row, int owner) {
                return owner != kNoLink &&
                       picture.links[static_cast<std::size_t>(owner)].url == link.url &&
                       onShape(column, row);
            });
        if (point)
            targets.links.push_back(KeyboardLink{link.label, link.label, link.frame, *point});
    }
    for (std::size_t i = 0; i < targets.links.size(); ++i) {
        if (!showsText(targets.links[i].label))
            targets.links[i].name = nameByPlace(i, targets.links.size());
    }
    const contract::Frame whole{0, 0, static_cast<double>(columns), static_cast<double>(rows)};
    const std::optional<contract::Point> free = grid.firstPoint(
        whole,
        [&](int column, int row, int owner) { return owner == kNoLink && onShape(column, row); });
    targets.widgetPoint = free.value_or(contract::Point{whole.width / 2, whole.height / 2});
    return targets;
}

}  // namespace host
