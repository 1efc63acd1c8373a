#include "QuellinWidgets/platform/widgetkit/ExtensionEntry.hpp"

#include <string>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/ExtensionProcess.hpp"

extern "C" int NSExtensionMain(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc > 0 ? argc : 0));
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    widgetkit::ExtensionProcess::setArguments(std::move(arguments));
    widgetkit::ExtensionProcess::setExitStatus(0);
    const int extensionStatus = extension::main();
    // The host owns the process once the extension handed it its widget; its status wins
    // unless the extension itself failed.
    return extensionStatus != 0 ? extensionStatus : widgetkit::ExtensionProcess::exitStatus();
}
