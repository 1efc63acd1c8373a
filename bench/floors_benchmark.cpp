// Whole processes against their floors, paired run by run (PairedRuns.hpp):
//   BM_FirstPicture  the extension's first picture, `render --family systemSmall --format png`
//                    at 3x, against first-picture-floor drawing the same picture with the same
//                    libraries
//   BM_Timeline      `timeline` against timeline-floor reading and printing the snapshot file
// Both read the sample snapshot of scripts/run-benchmarks.sh (a running route) from a scratch
// XDG_DATA_HOME. Each reports the medians of both and their ratio; QUELLIN_BENCH_PAIRS sets the
// number of pairs (30 by default).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PairedRuns.hpp"
#include "ScratchDataHome.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNow = "2025-12-15T10:00:00Z";

fs::path appex() {
    return QUELLIN_APPEX_DIR;
}

/// The extension's app group, from its Info.plist, without a property-list library.
std::string appGroup() {
    std::ifstream info(appex() / "Info.plist");
    std::stringstream text;
    text << info.rdbuf();
    const std::string plist = text.str();
    const std::size_t at = plist.find("<string>", plist.find("<key>QuellinAppGroup</key>"));
    return plist.substr(at + 8, plist.find("</string>", at) - at - 8);
}

/// The sample snapshot, written where the extension reads it; its path.
fs::path sampleSnapshot() {
    static const fs::path file = [] {
        useScratchDataHome();
        const fs::path data = std::getenv("XDG_DATA_HOME");
        // The fonts' caches the floor may write, beside it and not in the user's home.
        setenv("XDG_CACHE_HOME", (data / "cache").c_str(), 1);
        const fs::path snapshot = data / "group-containers" / appGroup() / "WidgetSnapshot.json";
        fs::create_directories(snapshot.parent_path());
        // 2025-12-15T09:59:30Z, seconds since 2001.
        std::ofstream(snapshot) << R"({"updatedAt":787485570,"status":"Spoofing",)"
                                   R"("routeState":"running","hasRoute":true,"distance":"2.40 km",)"
                                   R"("mode":"Walk","progress":0.35,"remaining":900})";
        return snapshot;
    }();
    return file;
}

void reportPairs(benchmark::State& state, const std::vector<std::string>& command,
                 const std::vector<std::string>& floor) {
    const std::string errors = (sampleSnapshot().parent_path() / "stderr.txt").string();
    for (auto _ : state) {
        std::string error;
        const auto times =
            bench::pairedRuns(command, floor, bench::pairedRounds(30), errors, error);
        if (!times) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(bench::median(times->command) / 1000);
        state.counters["median_ms"] = bench::median(times->command);
        state.counters["floor_ms"] = bench::median(times->floor);
        state.counters["ratio"] = times->ratio();
        state.counters["pairs"] = static_cast<double>(times->command.size());
    }
}

void BM_FirstPicture(benchmark::State& state) {
    const fs::path out = sampleSnapshot().parent_path().parent_path().parent_path();
    reportPairs(state,
                {(appex() / "quellin-widgets").string(), "render", "--family", "systemSmall",
                 "--format", "png", "--out", (out / "first.png").string(), "--now", kNow,
                 "--locale", "en_US", "--time-zone", "UTC"},
                {QUELLIN_FIRST_PICTURE_FLOOR, (appex() / "Fonts").string(),
                 (out / "first-floor.png").string()});
}
BENCHMARK(BM_FirstPicture)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Timeline(benchmark::State& state) {
    reportPairs(state, {(appex() / "quellin-widgets").string(), "timeline", "--now", kNow},
                {QUELLIN_TIMELINE_FLOOR, sampleSnapshot().string()});
}
BENCHMARK(BM_Timeline)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
