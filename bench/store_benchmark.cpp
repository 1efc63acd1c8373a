// The snapshot's read path: the store's whole read against a bare open/read/close of the same
// file, and the decoder against nlohmann's plain parse of the same bytes, in one run so the
// ratios hold on any machine. The benchmark bundle's Info.plist names its own app group, and
// XDG_DATA_HOME points at a temporary folder, so no real data is touched.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "QuellinWidgets/QuellinWidgetSnapshot.hpp"
#include "ScratchDataHome.hpp"

namespace {

constexpr const char* kRunningExample =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";

// Prepares a private data folder holding the example document, once per process.
const std::string& snapshotPath() {
    static const std::string path = [] {
        useScratchDataHome();
        const std::optional<foundation::URL> url = QuellinWidgetStore::snapshotURL();
        if (!url) std::abort();
        std::ofstream(url->fileSystemPath(), std::ios::binary) << kRunningExample;
        return url->fileSystemPath();
    }();
    return path;
}

void BM_BareOpenReadClose(benchmark::State& state) {
    const std::string& path = snapshotPath();
    char buffer[QuellinWidgetStore::maximumDocumentSize + 1];
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = read(fd, buffer, sizeof buffer);
        close(fd);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_BareOpenReadClose);

void BM_StoreRead(benchmark::State& state) {
    (void)snapshotPath();
    for (auto _ : state) {
        std::optional<QuellinWidgetSnapshot> snapshot = QuellinWidgetStore::read();
        if (!snapshot) state.SkipWithError("the store read nothing");
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_StoreRead);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string bytes = kRunningExample;
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_NlohmannParse);

void BM_SnapshotDecode(benchmark::State& state) {
    const std::string bytes = kRunningExample;
    for (auto _ : state) {
        std::optional<QuellinWidgetSnapshot> snapshot =
            foundation::JSONDecoder().decode<QuellinWidgetSnapshot>(bytes);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_SnapshotDecode);

void BM_SnapshotEncode(benchmark::State& state) {
    const QuellinWidgetSnapshot snapshot =
        *foundation::JSONDecoder().decode<QuellinWidgetSnapshot>(kRunningExample);
    for (auto _ : state) {
        std::optional<std::string> document = foundation::JSONEncoder().encode(snapshot);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_SnapshotEncode);

}  // namespace
