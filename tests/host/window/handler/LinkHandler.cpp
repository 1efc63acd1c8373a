// A companion app's handler of quellin: links, as small as one can be, for the window's tests.
// Registered in a test's data folder as the desktop's handler of x-scheme-handler/quellin, it is
// started with the URL a click on the widget opens, turns it into the place in the app with the
// app's library, as an app does, says so on standard output, as an app may, and appends the URL
// and the place to the file its first argument names.
//
//   quellin-test-link-handler <file> <url>

#include <QuellinWidgets/QuellinWidgetSnapshot.hpp>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quellin-test-link-handler <file> <url>\n";
        return 2;
    }
    const std::string link = argv[2];
    const std::optional<foundation::URL> url = foundation::URL::fromString(link);
    const std::optional<QuellinWidgetDestination> destination =
        url ? QuellinWidgetDestination::fromURL(*url) : std::nullopt;
    const std::string place = destination ? std::string(destination->rawValue()) : "none";
    std::cout << "Opening " << place << " for " << link << std::endl;
    std::ofstream(argv[1], std::ios::app) << link << ' ' << place << '\n';
    return destination ? 0 : 1;
}
