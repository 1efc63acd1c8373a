#include "QuellinWidgets/platform/widgetkit/Widget.hpp"

#include <iostream>

#include "QuellinWidgets/platform/widgetkit/HostProcess.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetHost.hpp"

namespace widgetkit {

void Widget::runHost(const WidgetConfiguration& configuration) {
    HostProcess::setExitStatus(
        runWidgetHost(configuration, HostProcess::arguments(), std::cout, std::cerr));
    std::cout.flush();
}

}  // namespace widgetkit
