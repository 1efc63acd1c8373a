#pragma once
// The widgets the live host shows now, as the widget center lists them for apps: one for each
// family and colour scheme whose picture is on show and still asked for, with the widget's
// kind, the text size it was drawn for and the entry on show. Pure.

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/Date.hpp"
#include "host/HostState.hpp"

namespace host {

struct WidgetOnShow {
    std::string kind;
    contract::WidgetFamily family = contract::WidgetFamily::systemSmall;
    contract::ColorScheme scheme = contract::ColorScheme::light;
    /// The user's text-size setting it was drawn for.
    contract::DynamicTypeSize textSize = contract::kDefaultDynamicTypeSize;
    /// The request whose timeline is on show, and its entry on show.
    int request = 0;
    std::size_t entry = 0;
    foundation::Date entryDate;

    friend bool operator==(const WidgetOnShow&, const WidgetOnShow&) = default;
};

/// In the order of the pictures in the extension's answer; empty before the first timeline.
[[nodiscard]] std::vector<WidgetOnShow> widgetsOnShow(const HostState& state);

}  // namespace host
