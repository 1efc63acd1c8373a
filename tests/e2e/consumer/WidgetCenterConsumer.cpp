// A companion app's call of the widget center as small as one can be, compiled by the app
// libraries' tests against the installed headers alone and linked with the installed
// widget-center library: it asks for a reload and lists the widgets on show, and prints what
// each call came to.
//
//   widget-center-consumer

#include <iostream>
#include <widgetcenter/WidgetCenter.hpp>

int main() {
    widgetcenter::WidgetCenter& center = widgetcenter::WidgetCenter::shared();
    const widgetcenter::ReloadResult reload = center.reloadTimelines("QuellinRouteWidget");
    std::cout << "reload: " << widgetcenter::reloadOutcomeNames.nameOf(reload.outcome) << '\n';
    int calls = 0;
    center.getCurrentConfigurations([&calls](const widgetcenter::CurrentConfigurations& shown) {
        ++calls;
        std::cout << "widgets on show: " << shown.widgets.size() << '\n';
    });
    return calls == 1 ? 0 : 1;
}
