#pragma once
// What a widget's provider answers the host: a placeholder entry, one entry for the gallery or
// a preview, and a timeline. Completions are called exactly once, before the call returns.

#include <concepts>
#include <functional>

#include "QuellinWidgets/platform/widgetkit/Timeline.hpp"
#include "QuellinWidgets/platform/widgetkit/TimelineProviderContext.hpp"

namespace widgetkit {

template <class P>
concept TimelineProvider = TimelineEntry<typename P::Entry> &&
    requires(const P& provider, const TimelineProviderContext& context,
             std::function<void(typename P::Entry)> entryCompletion,
             std::function<void(Timeline<typename P::Entry>)> timelineCompletion) {
    { provider.placeholder(context) } -> std::same_as<typename P::Entry>;
    provider.getSnapshot(context, entryCompletion);
    provider.getTimeline(context, timelineCompletion);
};

}  // namespace widgetkit
