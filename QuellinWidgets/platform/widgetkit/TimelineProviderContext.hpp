#pragma once
// What the host tells a provider about a request: whether it is for the gallery or a preview,
// and the family and size it will show. Providers may ignore any of it.

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetFamily.hpp"

namespace widgetkit {

struct TimelineProviderContext {
    /// True when the host asks for the widget gallery or a preview.
    bool isPreview = false;
    WidgetFamily family = WidgetFamily::systemSmall;
    ui::Size displaySize;
};

}  // namespace widgetkit
