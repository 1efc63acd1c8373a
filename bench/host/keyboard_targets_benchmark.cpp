// What the window's keyboard targets cost on its main loop as the links of a picture grow, up to
// the most a picture may carry, in the medium family (338 x 158 points):
//   BM_KeyboardTargets/stacked   every link over the whole widget, each hiding the ones before
//                                it: where a search that asks every other link at every point
//                                it tries grows with the square of the links
//   BM_KeyboardTargets/storm     half of them over the whole widget, half of no size, as an
//                                answer meant to hold the window has them
//   BM_KeyboardTargets/columns   links side by side, as a layout makes them
// Google Benchmark fits each to a complexity, which should come out as linear.

#include <benchmark/benchmark.h>

#include <string>

#include "contract/AnswerLimits.hpp"
#include "host/window/KeyboardTaps.hpp"

namespace {

using contract::WidgetFamily;

enum class Pattern { stacked, storm, columns };

contract::AnsweredPicture mediumPicture(std::int64_t links, Pattern pattern) {
    contract::AnsweredPicture picture;
    picture.family = WidgetFamily::systemMedium;
    picture.width = 338;
    picture.height = 158;
    picture.widgetURL = "quellin://routes";
    const double width = 338.0 / static_cast<double>(links);
    for (std::int64_t i = 0; i < links; ++i) {
        const std::string url = "quellin://link" + std::to_string(i);
        switch (pattern) {
            case Pattern::stacked:
                picture.links.push_back({"Link", url, {0, 0, 338, 158}});
                break;
            case Pattern::storm:
                if (i % 2 == 0) {
                    picture.links.push_back({"Storm", "quellin://map", {0, 0, 338, 158}});
                } else {
                    picture.links.push_back({"Calm", "quellin://routes", {10, 10, 0, 0}});
                }
                break;
            case Pattern::columns:
                picture.links.push_back(
                    {"Link", url, {width * static_cast<double>(i), 0, width, 158}});
                break;
        }
    }
    return picture;
}

void keyboardTargets(benchmark::State& state, Pattern pattern) {
    const contract::AnsweredPicture picture = mediumPicture(state.range(0), pattern);
    for (auto _ : state) {
        benchmark::DoNotOptimize(host::keyboardTargets(picture, WidgetFamily::systemMedium));
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK_CAPTURE(keyboardTargets, stacked, Pattern::stacked)
    ->Name("BM_KeyboardTargets/stacked")
    ->RangeMultiplier(4)
    ->Range(1, static_cast<std::int64_t>(contract::kLinkLimit))
    ->Complexity();
BENCHMARK_CAPTURE(keyboardTargets, storm, Pattern::storm)
    ->Name("BM_KeyboardTargets/storm")
    ->RangeMultiplier(4)
    ->Range(4, static_cast<std::int64_t>(contract::kLinkLimit))
    ->Complexity();
BENCHMARK_CAPTURE(keyboardTargets, columns, Pattern::columns)
    ->Name("BM_KeyboardTargets/columns")
    ->RangeMultiplier(4)
    ->Range(1, static_cast<std::int64_t>(contract::kLinkLimit))
    ->Complexity();

}  // namespace
