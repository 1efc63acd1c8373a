#pragma once
// The document of one entry, as `placeholder` and `snapshot` answer with it: the entry's own
// document, which carries its date. The timeline's document is the contract's.

#include <nlohmann/json.hpp>

#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit::detail {

using Json = nlohmann::ordered_json;

[[nodiscard]] Json entryDocument(const AnyTimelineEntry& entry);

}  // namespace widgetkit::detail
