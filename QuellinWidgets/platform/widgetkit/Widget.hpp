#pragma once
// The widget contract: a type with a `body()` that returns its declaration. `Widget::main<W>()`
// hands the widget to the host, which then drives the process through the declaration.

#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"

namespace widgetkit {

template <class W>
concept WidgetType = requires(const W& widget) {
    { widget.body().erased() } -> std::same_as<WidgetConfiguration>;
};

struct Widget {
    /// Runs the host with `W`'s declaration; returns when the host has served its request.
    template <WidgetType W>
    static void main() {
        runHost(W().body().erased());
    }

  private:
    static void runHost(const WidgetConfiguration& configuration);
};

}  // namespace widgetkit
