#pragma once
// The extension's one widget: kind "QuellinRouteWidget", the route provider, one widget view
// per entry, and the five families it may be placed in. Also the extension's main type.

#include "QuellinWidgets/platform/widgetkit/StaticConfiguration.hpp"
#include "QuellinWidgets/timeline/QuellinProvider.hpp"

struct QuellinRouteWidget {
    /// The declaration, built afresh on every reading.
    [[nodiscard]] widgetkit::StaticConfiguration<QuellinProvider> body() const;

    /// Hands the widget to the host, which then serves the process's request.
    static void main();
};
