// The provider's timeline from the shared file, and the widget's body in each family.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "QuellinWidgets/timeline/QuellinProvider.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"
#include "ScratchDataHome.hpp"
#include "foundation/PinnedClock.hpp"

namespace {

QuellinWidgetSnapshot running() {
    return QuellinWidgetSnapshot{foundation::Date{787500000},
                                 "Spoofing",
                                 "running",
                                 true,
                                 "2.40 km",
                                 "Walk",
                                 0.35,
                                 900.0,
                                 "system"};
}

// The static's initialiser runs once per process, however often benchmarks call this. The scratch
// folder must be set up before the write, so that the snapshot goes there. The clock is pinned 30
// past the snapshot's own date, and a failed write ends the process.
void prepareStore() {
    static const bool prepared = [] {
        useScratchDataHome();
        foundation::pinNow(foundation::Date{787500030});
        return QuellinWidgetStore::write(running());
    }();
    if (!prepared) std::abort();
}

void BM_GetTimeline(benchmark::State& state) {
    prepareStore();
    const QuellinProvider provider;
    for (auto _ : state) {
        std::size_t entries = 0;
        provider.getTimeline({}, [&](widgetkit::Timeline<QuellinEntry> timeline) {
            entries = timeline.entries.size();
        });
        if (entries != 2) state.SkipWithError("unexpected timeline");
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_GetTimeline);

void BM_Body(benchmark::State& state) {
    const auto family = static_cast<widgetkit::WidgetFamily>(state.range(0));
    state.SetLabel(std::string(contract::widgetFamilyNames.nameOf(family)));
    ui::EnvironmentValues environment;
    environment.widgetFamily = family;
    const ui::EnvironmentScope scope(environment);
    const QuellinWidgetView view(QuellinEntry{foundation::Date{787500030}, running()});
    for (auto _ : state) {
        ui::View body = view.body();
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_Body)->DenseRange(0, static_cast<int>(widgetkit::WidgetFamily::accessoryInline));

}  // namespace
