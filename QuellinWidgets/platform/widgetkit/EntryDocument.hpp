#pragma once
// The host's JSON forms of what a provider answers: an entry (its own document, which carries
// its date) and a reload policy (a date in seconds since 2001-01-01, "atEnd" or "never").

#include <nlohmann/json.hpp>

#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit::detail {

using Json = nlohmann::ordered_json;

[[nodiscard]] Json entryDocument(const AnyTimelineEntry& entry);
[[nodiscard]] Json reloadPolicyDocument(const TimelineReloadPolicy& policy);

}  // namespace widgetkit::detail
