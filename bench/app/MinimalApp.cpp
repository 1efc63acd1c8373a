// The smallest companion app: it writes one snapshot through the app's library and ends, saying
// why when it cannot. The benchmarks weigh it (its size, the library's, its footprint) against
// the floor beside it, which writes the same bytes the same way without the library.

#include <QuellinWidgets/QuellinWidgetSnapshot.hpp>
#include <foundation/DiagnosticRecorder.hpp>
#include <iostream>

int main() {
    const QuellinWidgetSnapshot snapshot{foundation::Date::now(),
                                         "Walking",
                                         "running",
                                         true,
                                         "2.40 km",
                                         "Walk",
                                         0.35,
                                         900.0,
                                         "system"};
    const foundation::DiagnosticRecorder why;
    if (QuellinWidgetStore::write(snapshot)) return 0;
    std::cerr << "minimal-app: " << (why.problem() ? why.problem()->message : "not written")
              << '\n';
    return 1;
}
