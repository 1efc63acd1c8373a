// Fitting one title into the small widget's line, in Latin and in scripts that Inter lacks:
// what Pango's per-character fallback to the Noto faces costs once those faces are loaded;
// and the whole widget with a short status and with one as long as a snapshot holds.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <array>
#include <cmath>
#include <string>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"
#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"
#include "QuellinWidgets/view/QuellinWidgetView.hpp"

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

// The whole widget laid out and painted at the host's scale, with the app's status as long as
// a snapshot can hold it (16 KB without a place to break) beside a short one, in every family
// at the default text size and the largest: a long text costs what a short one does.
struct StatusSample {
    const char* label;
    std::string status;
};

const std::array<StatusSample, 2>& statusSamples() {
    static const std::array<StatusSample, 2> samples{{
        {"short", "Riverside loop"},
        {"16KB", std::string(16000, 'x')},
    }};
    return samples;
}

constexpr std::array<widgetkit::WidgetFamily, 5> kFamilies{
    widgetkit::WidgetFamily::systemSmall, widgetkit::WidgetFamily::systemMedium,
    widgetkit::WidgetFamily::accessoryInline, widgetkit::WidgetFamily::accessoryCircular,
    widgetkit::WidgetFamily::accessoryRectangular};
constexpr std::array<ui::DynamicTypeSize, 2> kTextSizes{ui::DynamicTypeSize::large,
                                                        ui::DynamicTypeSize::accessibility5};

void BM_WidgetWithStatus(benchmark::State& state) {
    const widgetkit::WidgetFamily family = kFamilies[static_cast<std::size_t>(state.range(0))];
    const ui::DynamicTypeSize textSize = kTextSizes[static_cast<std::size_t>(state.range(1))];
    const StatusSample& sample = statusSamples()[static_cast<std::size_t>(state.range(2))];
    state.SetLabel(std::string(contract::widgetFamilyNames.nameOf(family)) + "/" +
                   std::string(ui::dynamicTypeSizeNames.nameOf(textSize)) + "/" + sample.label);
    ui::EnvironmentValues environment;
    environment.widgetFamily = family;
    environment.dynamicTypeSize = textSize;
    environment.timeZone = "UTC";
    const ui::TextResolver texts(environment);
    const ui::WidgetCanvas canvas =
        widgetkit::canvasFor(family, widgetkit::DeviceProfile::defaultProfile());
    constexpr double kHostScale = 2;
    const ui::CairoSurface surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(canvas.size().width * kHostScale)),
        static_cast<int>(std::ceil(canvas.size().height * kHostScale))));
    int request = 0;
    for (auto _ : state) {
        // A status of its own in every run, as every request reads the file anew: the font
        // library keeps the texts it shaped last, and a text it knows costs nothing.
        const QuellinWidgetSnapshot snapshot{foundation::Date{787500000},
                                             std::to_string(++request) + sample.status,
                                             "running",
                                             true,
                                             "2.40 km",
                                             "Walk",
                                             0.35,
                                             900.0,
                                             "system"};
        const ui::View root = [&] {
            const ui::EnvironmentScope scope(environment);
            return QuellinWidgetView(QuellinEntry{foundation::Date{787500010}, snapshot}).body();
        }();
        const ui::LayoutNode layout = ui::layoutWidget(root, canvas, texts);
        const ui::CairoContext cr(cairo_create(surface.get()));
        ui::paintWidget(cr.get(), layout, canvas, texts, {.scale = kHostScale});
        cairo_surface_flush(surface.get());
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface.get()));
    }
}
BENCHMARK(BM_WidgetWithStatus)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(kFamilies.size()) - 1, 1),
                   {0, 1},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
