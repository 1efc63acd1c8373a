// A companion app as small as one can be, compiled by the app library's tests against the
// installed headers alone and linked with the installed library: it writes the snapshot, reads
// it back with the presentation rules, and turns a link into a destination, saying why when one
// of them fails.
//
//   consumer write | read | open <url>

#include <QuellinWidgets/QuellinWidgetSnapshot.hpp>
#include <foundation/DiagnosticRecorder.hpp>
#include <foundation/ISO8601.hpp>
#include <iostream>
#include <string_view>

namespace {

int failure(const foundation::DiagnosticRecorder& why, std::string_view what) {
    std::cout << what;
    if (const std::optional<foundation::ReadingProblem> problem = why.problem()) {
        std::cout << ": " << foundation::readingProblemReasonNames.nameOf(problem->reason) << ": "
                  << problem->message;
    }
    std::cout << '\n';
    return 1;
}

int write() {
    const QuellinWidgetSnapshot snapshot{*foundation::dateFromISO8601("2025-12-15T14:00:00Z"),
                                         "Spoofing",
                                         "running",
                                         true,
                                         "2.40 km",
                                         "Walk",
                                         0.35,
                                         900.0,
                                         "system"};
    const foundation::DiagnosticRecorder why;
    if (!QuellinWidgetStore::write(snapshot)) return failure(why, "not written");
    std::cout << "written to " << QuellinWidgetStore::snapshotURL()->fileSystemPath() << '\n';
    return 0;
}

int read() {
    const foundation::DiagnosticRecorder why;
    const std::optional<QuellinWidgetSnapshot> snapshot = QuellinWidgetStore::read();
    if (!snapshot) return failure(why, "not read");
    const foundation::Date shown = snapshot->updatedAt.addingTimeInterval(30);
    std::cout << foundation::JSONEncoder().encode(*snapshot).value_or("?") << '\n'
              << snapshot->routeTitle() << ", " << snapshot->remainingText().value_or("-") << ", "
              << snapshot->safeProgress() << (snapshot->isStale(shown) ? ", stale" : ", fresh")
              << (*snapshot == QuellinWidgetSnapshot::empty() ? ", empty" : "") << '\n';
    return 0;
}

int open(std::string_view link) {
    const std::optional<foundation::URL> url = foundation::URL::fromString(link);
    const std::optional<QuellinWidgetDestination> destination =
        url ? QuellinWidgetDestination::fromURL(*url) : std::nullopt;
    if (!destination) {
        std::cout << "no destination\n";
        return 1;
    }
    std::cout << destination->rawValue() << " (" << destination->url().absoluteString() << ")\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "write") return write();
    if (command == "read") return read();
    if (command == "open" && argc > 2) return open(argv[2]);
    std::cerr << "usage: consumer write | read | open <url>\n";
    return 2;
}
