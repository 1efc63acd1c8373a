// What checking an answer costs the host's main loop as its entries grow, up to as many as the
// answer's size cap lets an answer name. The host asks for every family in one scheme (as the
// window and `run` do by default), so each entry names five pictures. Each entry is as short
// as the reader takes one (an empty snapshot, no label, no links), which is how an answer meant
// to hold the loop names the most pictures:
//   BM_ReadAnswer/sharedFiles   every entry names the same five files: each picture costs an
//                               open and a look-up, never a second read
//   BM_ReadAnswer/ownFiles      every picture is a file of its own (a PNG header and no more):
//                               each costs an open and a read
//   BM_ParseAnswer/...          the same documents parsed and nothing else: what an answer of
//                               that size costs whatever its entries, the floor of the above
// The largest of each is the most entries that fit the size cap; over the entry limit an answer
// is refused before any file is opened, so its cost falls to its parse.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "contract/AnswerLimits.hpp"
#include "contract/AnswerReader.hpp"
#include "contract/FamilySizes.hpp"
#include "foundation/FileDescriptor.hpp"

namespace {

namespace fs = std::filesystem;
using contract::ColorScheme;
using contract::WidgetFamily;

enum class Files { shared, own };

/// The start of a PNG file that declares `width` x `height` pixels: all the reader looks at.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((side >> shift) & 0xff));
    }
    return bytes + std::string("\x08\x06\0\0\0 crc", 9);
}

/// A picture folder as the host makes one, in a scratch folder named unlike the host's: a host
/// starting meanwhile would take one named like its own for a leftover and remove it.
class PictureFolder {
  public:
    PictureFolder() {
        std::string scratch = (fs::temp_directory_path() / "quellin-bench-XXXXXX").string();
        if (::mkdtemp(scratch.data()) == nullptr) {
            std::perror("answer_reader_benchmark: no scratch folder");
            std::exit(1);
        }
        scratch_ = scratch;
        path_ = scratch_ / "request-1";
        fs::create_directory(path_);
        descriptor_ = foundation::FileDescriptor(
            ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    ~PictureFolder() { fs::remove_all(scratch_); }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    [[nodiscard]] const fs::path& path() const { return path_; }
    [[nodiscard]] int descriptor() const { return descriptor_.get(); }

    /// Writes `name` as a picture of `family` at scale 2, unless it is there already.
    void writePicture(const std::string& name, WidgetFamily family) {
        const fs::path file = path_ / name;
        if (fs::exists(file)) return;
        const contract::PointSize points = contract::defaultDeviceSizes().widgetSize(family);
        std::ofstream(file, std::ios::binary)
            << pngDeclaring(static_cast<std::uint32_t>(points.width * 2),
                            static_cast<std::uint32_t>(points.height * 2));
    }

  private:
    fs::path scratch_;
    fs::path path_;
    foundation::FileDescriptor descriptor_;
};

PictureFolder& folder() {
    static PictureFolder shared;
    return shared;
}

/// The file entry `entry`'s picture of family number `family` names.
std::string fileName(Files files, std::size_t entry, std::size_t family) {
    return files == Files::shared ? std::to_string(family)
                                  : std::to_string(entry) + "-" + std::to_string(family);
}

/// The answer of `entries` shortest entries, each naming a picture of every declared family.
std::string answerOf(Files files, std::size_t entries, bool writeFiles) {
    std::string document = R"({"kind":"QuellinRouteWidget","entries":[)";
    for (std::size_t entry = 0; entry < entries; ++entry) {
        if (entry > 0) document += ',';
        document += R"({"date":0,"snapshot":{},"pictures":[)";
        for (std::size_t i = 0; i < contract::declaredFamilies.size(); ++i) {
            const WidgetFamily family = contract::declaredFamilies[i];
            const contract::PointSize points = contract::defaultDeviceSizes().widgetSize(family);
            const std::string name = fileName(files, entry, i);
            if (writeFiles) folder().writePicture(name, family);
            if (i > 0) document += ',';
            document += nlohmann::json{{"family", contract::widgetFamilyNames.nameOf(family)},
                                       {"scheme", "light"},
                                       {"file", (folder().path() / name).string()},
                                       {"width", static_cast<int>(points.width)},
                                       {"height", static_cast<int>(points.height)},
                                       {"scale", 2},
                                       {"accessibilityLabel", ""},
                                       {"widgetURL", nullptr},
                                       {"links", nlohmann::json::array()}}
                            .dump();
        }
        document += "]}";
    }
    return document + R"(],"reloadAfter":"never","snapshotProblem":null})";
}

/// The most entries an answer within the size cap holds.
std::size_t mostEntries(Files files) {
    const std::size_t one = answerOf(files, 1, false).size();
    const std::size_t each = answerOf(files, 2, false).size() - one;
    std::size_t entries = (contract::kAnswerByteLimit - one) / each + 1;
    // File names grow with the entry's number: step back until the answer fits.
    while (answerOf(files, entries, false).size() > contract::kAnswerByteLimit) entries -= 16;
    return entries;
}

const std::string& documentOf(Files files, std::size_t entries) {
    static std::map<std::pair<Files, std::size_t>, std::string> made;
    auto found = made.find({files, entries});
    if (found == made.end())
        found = made.emplace(std::pair{files, entries}, answerOf(files, entries, true)).first;
    return found->second;
}

void readAnswer(benchmark::State& state, Files files) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const std::string& document = documentOf(files, entries);
    const contract::PictureSettings asked;  // every family, light, at scale 2
    // Up to the limit the answer must be read, past it refused: a figure of the wrong one
    // measures nothing.
    const bool readable = entries <= contract::kEntryLimit;
    for (auto _ : state) {
        const contract::TimelineAnswerReading reading =
            contract::readTimelineAnswer(document, asked, folder().path(), folder().descriptor());
        if (reading.answer.has_value() != readable) {
            state.SkipWithError(readable ? ("refused: " + reading.problem).c_str()
                                         : "read past the entry limit");
            break;
        }
        benchmark::DoNotOptimize(reading);
    }
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["read"] = readable ? 1 : 0;
    state.SetComplexityN(state.range(0));
}

void parseAnswer(benchmark::State& state, Files files) {
    const std::string& document = documentOf(files, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(document));
    state.counters["bytes"] = static_cast<double>(document.size());
}

/// 1, 8, 64 ... up to the entry limit, then the entry limit itself and the most the size cap
/// allows.
void entryCounts(benchmark::internal::Benchmark* benchmark, Files files) {
    for (std::int64_t entries = 1; entries < static_cast<std::int64_t>(contract::kEntryLimit);
         entries *= 8) {
        benchmark->Arg(entries);
    }
    benchmark->Arg(static_cast<std::int64_t>(contract::kEntryLimit));
    benchmark->Arg(static_cast<std::int64_t>(mostEntries(files)));
}

BENCHMARK_CAPTURE(readAnswer, sharedFiles, Files::shared)
    ->Name("BM_ReadAnswer/sharedFiles")
    ->Apply([](benchmark::internal::Benchmark* b) { entryCounts(b, Files::shared); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readAnswer, ownFiles, Files::own)
    ->Name("BM_ReadAnswer/ownFiles")
    ->Apply([](benchmark::internal::Benchmark* b) { entryCounts(b, Files::own); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseAnswer, sharedFiles, Files::shared)
    ->Name("BM_ParseAnswer/sharedFiles")
    ->Apply([](benchmark::internal::Benchmark* b) { entryCounts(b, Files::shared); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseAnswer, ownFiles, Files::own)
    ->Name("BM_ParseAnswer/ownFiles")
    ->Apply([](benchmark::internal::Benchmark* b) { entryCounts(b, Files::own); })
    ->Unit(benchmark::kMillisecond);

}  // namespace
