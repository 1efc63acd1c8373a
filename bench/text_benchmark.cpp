// Fitting one title into the small widget's line, in Latin and in scripts that Inter lacks:
// what Pango's per-character fallback to the Noto faces costs once those faces are loaded.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"

namespace {

struct Sample {
    const char* label;
    const char* text;
    const char* locale;
};

constexpr std::array<Sample, 6> kSamples{{
    {"latin", "Riverside loop to the old harbour", "en_US"},
    {"arabic", "مسار النهر إلى الميناء القديم", "ar_EG"},
    {"thai", "เส้นทางริมแม่น้ำไปท่าเรือเก่า", "th_TH"},
    {"chinese", "沿河步道到旧港口的路线", "zh_CN"},
    {"emoji", "Walk 🚶 to the station 🚉", "en_US"},
    {"mixed", "Walk 🚶 مسار 川沿いの道", "en_US"},
}};

// The route title of the small widget: headline, one line, down to three quarters of its size
// in the 126 points between the margins.
void BM_FitTitle(benchmark::State& state) {
    const Sample& sample = kSamples[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(sample.label);
    const ui::FontSession fonts = ui::FontLibrary::shared().session(sample.locale);
    const ui::TextAttributes headline{ui::Font::headline()};
    const std::string text = sample.text;
    for (auto _ : state) {
        ui::TextFit fit = ui::fitText(fonts, text, headline, 126.0, 1, 0.75);
        if (fit.missingGlyphs != 0) state.SkipWithError("a glyph is missing");
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_FitTitle)
    ->DenseRange(0, static_cast<int>(kSamples.size()) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
