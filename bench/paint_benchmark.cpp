// Painting one medium widget at 3x (layout and paint, no encoding) against the cheapest
// full-surface drawing there is, one linear-gradient fill of the same surface; and the PNG
// encoding of the painted surface, with its size.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/drawing/ImageWriter.hpp"
#include "QuellinWidgets/platform/ui/drawing/PNGEncoder.hpp"
#include "QuellinWidgets/platform/ui/drawing/WidgetLayout.hpp"
#include "QuellinWidgets/platform/widgetkit/DeviceProfile.hpp"

namespace {

using namespace ui;

// Pixels per point. It sizes the surface in Fixture and is also handed to paintWidget, and the two
// must agree: a larger paint scale would run off the surface, a smaller one would leave part of it
// unpainted.
constexpr double kScale = 3;

// A tree shaped like the widget's medium home content: header, title, status row, progress
// bar, footer and a row of two links, over a three-colour gradient.
View mediumWidget() {
    const Color ink = Color::sRGB(0.14, 0.11, 0.18);
    const Color accent = Color::sRGB(0.85, 0.2, 0.45);
    const Font linkFont = Font::caption().weight(Font::Weight::semibold);
    // Both URLs are dereferenced unchecked, so the literals must stay parseable.
    const auto routes = *foundation::URL::fromString("quellin://routes");
    const auto map = *foundation::URL::fromString("quellin://map");
    // Distances, times and the status are literals, so every run draws the same content. Several
    // rows pair a one-line limit with a minimum scale factor, which makes layout fit the text and
    // not merely place it: at 0.75 a line may shrink to three quarters of its size before it has
    // to be cut.
    const View content =
        VStack(HorizontalAlignment::leading, 6,
               {HStack(VerticalAlignment::center, std::nullopt,
                       {Text(LocalizedStringKey("Quellin"))
                            .font(Font::custom("Unbounded-Black", 16, Font::TextStyle::headline))
                            .tracking(-0.6)
                            .lineLimit(1)
                            .minimumScaleFactor(0.7),
                        Spacer(0),
                        Image("location.north.fill").foregroundStyle(accent).widgetAccentable()}),
                Text(Verbatim{"Riverside loop to the old harbour"})
                    .font(Font::headline())
                    .lineLimit(1)
                    .minimumScaleFactor(0.75),
                HStack(VerticalAlignment::center, std::nullopt,
                       {Text(LocalizedStringKey::interpolated("%@ · %@", {"Walk", "2.40 km"})),
                        Spacer(4), Text(Verbatim{"0:15"}).monospacedDigit()})
                    .font(Font::caption())
                    .lineLimit(1)
                    .minimumScaleFactor(0.8),
                ProgressView(0.35, 1).tint(accent), Spacer(0),
                HStack(VerticalAlignment::center, 3,
                       {Text(LocalizedStringKey("Updated")), Text(Verbatim{"2:00 PM"})})
                    .font(Font::caption2())
                    .lineLimit(1)
                    .minimumScaleFactor(0.75),
                HStack(VerticalAlignment::center, std::nullopt,
                       {Text(Verbatim{"Running"}).font(Font::caption()).lineLimit(1), Spacer(4),
                        Link(map, Label("Map", "map").font(linkFont)),
                        Link(routes,
                             Label("Routes", "point.topleft.down.to.point.bottomright.curvepath")
                                 .font(linkFont))})})
            .foregroundStyle(ink);
    return Group({content})
        .containerBackground(
            ContainerBackgroundPlacement::widget, Alignment::center(),
            LinearGradient({Color::sRGB(1.0, 0.99, 0.96), Color::sRGB(1.0, 0.77, 0.89),
                            Color::sRGB(0.78, 1.0, 0.90)},
                           UnitPoint::topLeading(), UnitPoint::bottomTrailing()))
        .widgetURL(routes)
        .privacySensitive(true);
}

// What the benchmarks share in kind, though each builds its own outside its timed loop. Members
// initialise in declaration order, and surface takes its size from canvas, so canvas must stay
// declared before it.
struct Fixture {
    View root = mediumWidget();
    WidgetCanvas canvas = widgetkit::canvasFor(widgetkit::WidgetFamily::systemMedium,
                                               widgetkit::DeviceProfile::defaultProfile());
    // Locale and time zone are pinned so that the resolved texts do not vary with the settings of
    // the machine.
    TextResolver texts{[] {
        EnvironmentValues environment;
        environment.locale = "en_US";
        environment.timeZone = "UTC";
        return environment;
    }()};
    // The cast applies to the scaled product and drops any fraction: 100.5 points would give 301.5
    // and so 301 pixels.
    CairoSurface surface{cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(canvas.size().width* kScale),
        static_cast<int>(canvas.size().height* kScale))};

    // Zeroes every pixel, which in ARGB32 is fully transparent. Cairo requires the flush before
    // its memory is written directly and mark_dirty afterwards. The length is stride times height,
    // not width, since rows may carry padding.
    void clear() const {
        cairo_surface_flush(surface.get());
        std::memset(cairo_image_surface_get_data(surface.get()), 0,
                    static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) *
                        static_cast<std::size_t>(cairo_image_surface_get_height(surface.get())));
        cairo_surface_mark_dirty(surface.get());
    }
};

void BM_PaintMediumWidget(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        // Cairo blends over what is already there by default, so without this each run would draw
        // on the last one's pixels. Its cost is part of the measured time.
        fixture.clear();
        // Layout is redone in each iteration because it belongs to the measured work, while the
        // view tree is built once. The strings never change, so text that the font library has
        // kept from an earlier run can be reused.
        const LayoutNode layout = layoutWidget(fixture.root, fixture.canvas, fixture.texts);
        const CairoContext cr(cairo_create(fixture.surface.get()));
        paintWidget(cr.get(), layout, fixture.canvas, fixture.texts, {.scale = kScale});
        // Completes any pending drawing inside the timed region, before the pixels are handed to
        // DoNotOptimize.
        cairo_surface_flush(fixture.surface.get());
        benchmark::DoNotOptimize(cairo_image_surface_get_data(fixture.surface.get()));
    }
}
BENCHMARK(BM_PaintMediumWidget)->Unit(benchmark::kMicrosecond);

// The floor for BM_PaintMediumWidget: same surface size, same three background colours, also
// corner to corner. Creating the context and the pattern is timed too.
void BM_GradientFillOfTheSameSurface(benchmark::State& state) {
    Fixture fixture;
    const double width = fixture.canvas.size().width * kScale,
                 height = fixture.canvas.size().height * kScale;
    for (auto _ : state) {
        // No clear is needed here: the colour stops are opaque and the paint covers the whole
        // surface, so nothing of the previous run shows through.
        const CairoContext cr(cairo_create(fixture.surface.get()));
        const CairoPattern gradient(cairo_pattern_create_linear(0, 0, width, height));
        cairo_pattern_add_color_stop_rgb(gradient.get(), 0, 1.0, 0.99, 0.96);
        cairo_pattern_add_color_stop_rgb(gradient.get(), 0.5, 1.0, 0.77, 0.89);
        cairo_pattern_add_color_stop_rgb(gradient.get(), 1, 0.78, 1.0, 0.90);
        cairo_set_source(cr.get(), gradient.get());
        cairo_paint(cr.get());
        cairo_surface_flush(fixture.surface.get());
        benchmark::DoNotOptimize(cairo_image_surface_get_data(fixture.surface.get()));
    }
}
BENCHMARK(BM_GradientFillOfTheSameSurface)->Unit(benchmark::kMicrosecond);

void BM_EncodePNG(benchmark::State& state) {
    Fixture fixture;
    fixture.clear();
    {
        // Painted once, untimed, so the encoder gets realistic content and not a blank surface.
        // The block ends the drawing context before encoding starts.
        const LayoutNode layout = layoutWidget(fixture.root, fixture.canvas, fixture.texts);
        const CairoContext cr(cairo_create(fixture.surface.get()));
        paintWidget(cr.get(), layout, fixture.canvas, fixture.texts, {.scale = kScale});
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = encodePNG(fixture.surface.get());
        // A failed encoding counts as 0 bytes and does not stop the run, so a zero in the report
        // means the last encoding failed.
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    // Plain counters, reported as they stand and not divided by time or iterations: the size of
    // the last PNG, and the pixel count of the real surface after truncation. Bytes over pixels
    // compares with the 4 bytes a pixel takes in ARGB32.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pixels"] =
        static_cast<double>(cairo_image_surface_get_width(fixture.surface.get()) *
                            cairo_image_surface_get_height(fixture.surface.get()));
}
BENCHMARK(BM_EncodePNG)->Unit(benchmark::kMicrosecond);

}  // namespace
