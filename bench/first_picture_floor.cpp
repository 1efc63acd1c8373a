// first-picture-floor: the floor the extension's first picture is measured against. It draws
// the small widget of the benchmarks' sample snapshot (a running route) as `render --family
// systemSmall --format png` does at 3x, with the same libraries and nothing else: fontconfig
// reading the caches of the three faces it uses, Pango and Cairo for the texts, the symbol,
// the gradient and the bar, ICU for the time of day, and libpng at the extension's settings.
// Texts, faces, sizes, colours and frames are those of `render --format tree`, written in; it
// reads no snapshot, no bundle and no string table, so it is what drawing the picture costs
// at the least.
//
//   first-picture-floor FONTS_DIR OUT.png
//
// FONTS_DIR holds the bundle's header face (Unbounded-Black.ttf). Its folder is given to
// fontconfig like the system's, so from the second run on its cache is read, not the font.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <png.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/drawing/SystemFontFiles.hpp"

namespace {

constexpr double kScale = 3;
constexpr double kSide = 158;  // the small widget on the default phone, in points
constexpr double kCornerRadius = 22;

struct Colour {
    double red, green, blue, opacity = 1;
};
constexpr Colour kInk{0.19, 0.15, 0.22};
constexpr Colour kAccent{0.47, 0.15, 0.65};

/// The snapshot's updatedAt (2025-12-15T09:59:30Z) as the widget shows it: the short time of
/// en_US in UTC, by ICU's own formatter.
std::string updatedTime() {
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu::Locale("en_US")));
    if (!format) return {};
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString text;
    format->format(1765792770.0 * 1000, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string folderOf(const char* file) {
    const std::string path(file);
    return path.substr(0, path.rfind('/'));
}

/// A configuration of the three faces' folders and the caches, made current so that neither
/// Pango nor Cairo loads the system's.
bool useFonts(const char* bundleFonts) {
    FcConfig* config = FcConfigCreate();
    const std::string text = std::string(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <dir>)") + folderOf(ui::system_fonts::interFiles.front()) +
                             "</dir>\n  <dir>" + folderOf(ui::system_fonts::symbolFile) +
                             "</dir>\n  <dir>" + bundleFonts + "</dir>\n</fontconfig>\n";
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()),
                                        FcFalse) ||
        !FcConfigBuildFonts(config)) {
        return false;
    }
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    return true;
}

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.opacity);
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double r) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + height - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

struct Text {
    const char* family;
    int weight;
    double size;
    double tracking;
    double lineHeight;  // 0: the face's own
    double x, y;
    Colour colour;
};

void drawText(cairo_t* cr, PangoContext* context, const std::string& text, const Text& style) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, style.family);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(style.weight));
    pango_font_description_set_absolute_size(description, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    if (style.tracking != 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(static_cast<int>(
                                               std::lround(style.tracking * PANGO_SCALE))));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double faceHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    const double inset = style.lineHeight > 0 ? (style.lineHeight - faceHeight) / 2 : 0;
    setColour(cr, style.colour);
    cairo_move_to(cr, style.x, style.y + inset);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void drawSymbol(cairo_t* cr, PangoContext* context, double x, double y, double side) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string("Material Icons");
    pango_font_description_set_absolute_size(description, side * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, "\xEE\x95\x9D", -1);  // U+E55D, navigation
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    setColour(cr, kAccent);
    cairo_move_to(cr, x + (side - static_cast<double>(logical.width) / PANGO_SCALE) / 2,
                  y + (side - static_cast<double>(logical.height) / PANGO_SCALE) / 2);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

void paint(cairo_t* cr, PangoContext* context, const std::string& time) {
    cairo_scale(cr, kScale, kScale);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);

    cairo_save(cr);
    roundedRectangle(cr, 0, 0, kSide, kSide, kCornerRadius);
    cairo_clip(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kSide, kSide);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 0.99, 0.96, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 0.5, 1, 0.77, 0.89, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.78, 1, 0.9, 1);
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, 0, 0, kSide, kSide);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_restore(cr);

    cairo_rectangle(cr, 0, 0, kSide, kSide);
    cairo_clip(cr);
    drawText(cr, context, "Quellin", {"Unbounded", 900, 16, -0.6, 0, 16, 16.280078125, kInk});
    drawSymbol(cr, context, 121.6, 16, 20.4);
    drawText(cr, context, "Route running", {"Inter", 600, 17, 0, 22, 16, 42.4, kInk});
    drawText(cr, context, "Walk \xC2\xB7 2.40 km", {"Inter", 400, 12, 0, 16, 16, 70.4, kInk});
    Colour track = kInk;
    track.opacity = 0.2;
    setColour(cr, track);
    roundedRectangle(cr, 16, 92.4, 126, 4, 2);
    cairo_fill(cr);
    setColour(cr, kAccent);
    roundedRectangle(cr, 16, 92.4, 126 * 0.35, 4, 2);
    cairo_fill(cr);
    drawText(cr, context, "Updated", {"Inter", 400, 11, 0, 13, 16, 129, kInk});
    drawText(cr, context, time, {"Inter", 400, 11, 0, 13, 64.0625, 129, kInk});
}

/// The pixels as the extension writes them: straight RGBA, unfiltered rows, zlib level 1.
bool writePNG(cairo_surface_t* surface, const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, source + 4 * x, 4);
            const unsigned alpha = pixel >> 24;
            unsigned red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            if (alpha != 0 && alpha != 0xFF) {
                red = (red * 255 + alpha / 2) / alpha;
                green = (green * 255 + alpha / 2) / alpha;
                blue = (blue * 255 + alpha / 2) / alpha;
            }
            unsigned char* out = row.data() + 4 * x;
            out[0] = static_cast<unsigned char>(red);
            out[1] = static_cast<unsigned char>(green);
            out[2] = static_cast<unsigned char>(blue);
            out[3] = static_cast<unsigned char>(alpha);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONTS_DIR OUT.png\n", argv[0]);
        return 2;
    }
    const std::string time = updatedTime();
    if (time.empty() || !useFonts(argv[1])) {
        std::fprintf(stderr, "%s: cannot set up ICU or fontconfig\n", argv[0]);
        return 1;
    }
    PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    PangoContext* context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("en-us"));

    const int pixels = static_cast<int>(std::ceil(kSide * kScale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    paint(cr, context, time);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool written = writePNG(surface, argv[2]);
    cairo_surface_destroy(surface);
    g_object_unref(context);
    g_object_unref(fontMap);
    if (!written) std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return written ? 0 : 1;
}
