/*
 * Passes the process's arguments and standard streams to the request server and keeps the status
 * it returns as the process's exit status.
 */
#include "QuellinWidgets/platform/widgetkit/Widget.hpp"

#include <iostream>

#include "QuellinWidgets/platform/widgetkit/ExtensionProcess.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestServer.hpp"

namespace widgetkit {

void Widget::runHost(const WidgetConfiguration& configuration) {
    ExtensionProcess::setExitStatus(
        serveRequest(configuration, ExtensionProcess::arguments(), std::cout, std::cerr));
    std::cout.flush();
}

}  // namespace widgetkit
