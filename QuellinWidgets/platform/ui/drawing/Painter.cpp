#include "QuellinWidgets/platform/ui/drawing/Painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "QuellinWidgets/platform/ui/drawing/CairoHandles.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/LabelGeometry.hpp"
#include "QuellinWidgets/platform/ui/drawing/Redaction.hpp"
#include "QuellinWidgets/platform/ui/drawing/SymbolGlyphs.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextLayout.hpp"
#include "contract/WidgetShape.hpp"
#include "foundation/Overloaded.hpp"

namespace ui {

namespace {

constexpr double kProgressTrackOpacity = 0.2;
// Glyphs may reach a little past their text's frame (accents, tight tracking); content is
// only left unclipped by the outline when it stays inside with this much room to spare.
constexpr double kInkOverhang = 2;

// The contract's outline of the widget, so that what is drawn is where the host takes clicks.
void addOutlinePath(cairo_t* cr, const contract::WidgetShape& outline) {
    const double width = outline.size.width, height = outline.size.height;
    cairo_new_path(cr);
    switch (outline.kind) {
        case contract::WidgetShape::Kind::rectangle:
            cairo_rectangle(cr, 0, 0, width, height);
            break;
        case contract::WidgetShape::Kind::circle:
            cairo_arc(cr, width / 2, height / 2, std::min(width, height) / 2, 0,
                      2 * std::numbers::pi);
            break;
        case contract::WidgetShape::Kind::roundedRectangle: {
            if (outline.cornerStyle == contract::WidgetShape::CornerStyle::continuous) {
                const std::array<contract::CubicCurve, 12> curves =
                    outline.continuousCorners().curves();
                cairo_move_to(cr, curves.front().start.x, curves.front().start.y);
                for (const contract::CubicCurve& curve : curves) {
                    cairo_line_to(cr, curve.start.x,
                                  curve.start.y);  // an edge, or nothing within a corner
                    cairo_curve_to(cr, curve.control1.x, curve.control1.y, curve.control2.x,
                                   curve.control2.y, curve.end.x, curve.end.y);
                }
                cairo_close_path(cr);
                break;
            }
            const double r = outline.circularCornerRadius();
            const double pi = std::numbers::pi;
            cairo_arc(cr, width - r, r, r, -pi / 2, 0);
            cairo_arc(cr, width - r, height - r, r, 0, pi / 2);
            cairo_arc(cr, r, height - r, r, pi / 2, pi);
            cairo_arc(cr, r, r, r, pi, 3 * pi / 2);
            cairo_close_path(cr);
            break;
        }
    }
}

// Draws `layout` as `TextLayout::draw` does, each pixel turned into the grey of its brightness
// (Rec. 709), as vibrant mode shows every colour. Cairo has no colour matrix, so the glyphs are
// drawn into pixels of their own first, at three pixels a point at least, so that a vector page
// gets them as sharp as a phone's screen.
void drawDesaturated(cairo_t* cr, const TextLayout& layout, Point origin) {
    const Rect ink = layout.inkBounds().offsetBy(origin.x, origin.y).insetBy(-1, -1);
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    const double density = std::max(3.0, std::hypot(toDevice.xx, toDevice.yx));
    const int width = static_cast<int>(std::ceil(ink.width * density));
    const int height = static_cast<int>(std::ceil(ink.height * density));
    if (width <= 0 || height <= 0) return;
    const CairoSurface pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    {
        const CairoContext drawing(cairo_create(pixels.get()));
        cairo_scale(drawing.get(), density, density);
        cairo_translate(drawing.get(), -ink.x, -ink.y);
        cairo_set_source(drawing.get(), cairo_get_source(cr));
        layout.draw(drawing.get(), origin);
    }
    cairo_surface_flush(pixels.get());
    unsigned char* data = cairo_image_surface_get_data(pixels.get());
    const int stride = cairo_image_surface_get_stride(pixels.get());
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            // Premultiplied channels stay premultiplied: a grey of them is the grey of the colour.
            const double grey = 0.2126 * ((pixel >> 16) & 0xFF) + 0.7152 * ((pixel >> 8) & 0xFF) +
                                0.0722 * (pixel & 0xFF);
            const auto level = static_cast<std::uint32_t>(std::lround(grey));
            row[x] = (pixel & 0xFF000000u) | (level << 16) | (level << 8) | level;
        }
    }
    cairo_surface_mark_dirty(pixels.get());
    const CairoStateSaver saved(cr);
    cairo_translate(cr, ink.x, ink.y);
    cairo_scale(cr, 1 / density, 1 / density);
    cairo_set_source_surface(cr, pixels.get(), 0, 0);
    cairo_paint(cr);
}

[[nodiscard]] Rect unionOfFrames(const LayoutNode& node) {
    Rect all = node.frame;
    for (const LayoutNode& child : node.children) {
        const Rect inner = unionOfFrames(child);
        const double x = std::min(all.x, inner.x), y = std::min(all.y, inner.y);
        all = {x, y, std::max(all.maxX(), inner.maxX()) - x,
               std::max(all.maxY(), inner.maxY()) - y};
    }
    return all;
}

[[nodiscard]] double progressFraction(const ProgressViewElement& progress) {
    const double fraction = progress.value / progress.total;
    if (!std::isfinite(progress.value) || !(progress.total > 0) || !(fraction > 0)) return 0;
    return std::min(fraction, 1.0);
}

class Painter {
  public:
    Painter(cairo_t* cr, const FontSession& fonts, const TextResolver& texts,
            const PaintOptions& options, const WidgetCanvas& canvas)
        : cr_(cr),
          fonts_(fonts),
          options_(options),
          redaction_(options.redaction()),
          canvas_(canvas),
          rightToLeft_(texts.layoutDirection() == LayoutDirection::rightToLeft) {}

    // Backgrounds go first, under everything else, and only in full colour: the other modes
    // show the widget without its background.
    void paintBackgrounds(const LayoutNode& node) {
        if (!node.background.empty() && options_.renderingMode == RenderingMode::fullColor) {
            const CairoStateSaver saved(cr_);
            addOutlinePath(cr_, canvas_.outline);
            cairo_clip(cr_);
            paint(node.background.front());
        }
        for (const LayoutNode& child : node.children) paintBackgrounds(child);
    }

    void paint(const LayoutNode& node) {
        // A view the layout left no height (a row pushed to the widget's edge by the rows above
        // it, at a large text size) shows nothing: its text would start at the edge and fall
        // outside, but a label's symbol, sized by its font and centred on the empty frame,
        // would stand over the rows above.
        if (node.frame.height <= 0) return;
        std::visit(
            foundation::Overloaded{
                [&](const TextElement&) { paintText(node); },
                [&](const ImageElement& image) { paintSymbol(image.systemName, node.frame, node); },
                [&](const LabelElement& label) { paintLabel(label, node); },
                [&](const ProgressViewElement& progress) { paintProgress(progress, node); },
                [&](const LinearGradientElement& gradient) {
                    paintGradient(gradient, node.frame, node.style);
                },
                [&](const ColorElement& color) {
                    setColor(color.color, node.style);
                    cairo_rectangle(cr_, node.frame.x, node.frame.y, node.frame.width,
                                    node.frame.height);
                    cairo_fill(cr_);
                },
                [&](const auto&) {},
            },
            node.view.element());
        for (const LayoutNode& child : node.children) paint(child);
    }

  private:
    [[nodiscard]] Color foreground(const ResolvedStyle& style) const {
        const Color fallback =
            options_.colorScheme == ColorScheme::dark ? Color::white() : Color::sRGB(0, 0, 0);
        return style.foregroundStyle.value_or(fallback);
    }

    void setColor(Color color, const ResolvedStyle& style) {
        const Color shown =
            displayedColor(color, options_.renderingMode, style.accentGroup, options_.accentTint);
        cairo_set_source_rgba(cr_, shown.red, shown.green, shown.blue, shown.opacity);
    }

    /// `rect`, placed in `frame` as a right-to-left layout places it: mirrored about the frame's
    /// centre.
    [[nodiscard]] Rect leadingPlaced(const Rect& rect, const Rect& frame) const {
        if (!rightToLeft_) return rect;
        return {frame.x + frame.maxX() - rect.maxX(), rect.y, rect.width, rect.height};
    }

    /// The text `node` draws: as layout fitted it.
    [[nodiscard]] static const std::string& drawnText(const LayoutNode& node) {
        static const std::string none;
        if (node.drawnText) return *node.drawnText;
        return node.shownText ? *node.shownText : none;
    }

    void drawTitle(const std::string& text, std::optional<int> maxLines, Point origin, double width,
                   const LayoutNode& node) {
        const ResolvedStyle& style = node.style;
        const auto shaped = fonts_.shaped(
            text, style.textAttributes(), node.scale.value_or(1),
            wrapsText(maxLines) ? std::optional<double>(width) : std::nullopt, rightToLeft_);
        const TextLayout& layout = *shaped;
        // A text given more room than it takes stands at its leading edge: the right one here.
        if (rightToLeft_) origin.x += std::max(0.0, width - layout.size().width);
        if (node.isRedacted(redaction_)) {
            setColor(placeholderColor(foreground(style)), style);
            drawTextPlaceholder(cr_, layout.lineRects(), origin, width);
            return;
        }
        setColor(foreground(style), style);
        if (options_.renderingMode == RenderingMode::fullColor || !layout.hasColorGlyphs()) {
            layout.draw(cr_, origin);
            return;
        }
        // A colour font (emoji) ignores the source colour, so its glyphs are drawn apart and
        // brought into the mode: only their coverage, in the group's colour, when accented;
        // every pixel as the grey of its brightness when vibrant.
        if (options_.renderingMode == RenderingMode::accented) {
            cairo_push_group(cr_);
            layout.draw(cr_, origin);
            const CairoPattern drawn(cairo_pop_group(cr_));
            cairo_mask(cr_, drawn.get());
            return;
        }
        drawDesaturated(cr_, layout, origin);
    }

    void paintText(const LayoutNode& node) {
        drawTitle(drawnText(node), node.style.lineLimit, {node.frame.x, node.frame.y},
                  node.frame.width, node);
    }

    void paintSymbol(const std::string& systemName, const Rect& frame, const LayoutNode& node) {
        if (node.isRedacted(redaction_)) {
            setColor(placeholderColor(foreground(node.style)), node.style);
            drawSymbolPlaceholder(cr_, frame);
            return;
        }
        setColor(foreground(node.style), node.style);
        drawSymbol(cr_, fonts_, systemName, frame,
                   rightToLeft_ && mirrorsInRightToLeft(systemName));
    }

    void paintLabel(const LabelElement& label, const LayoutNode& node) {
        const LabelGeometry geometry = LabelGeometry::forFontSize(node.style.resolvedPointSize());
        paintSymbol(label.systemImage, leadingPlaced(geometry.symbolRect(node.frame), node.frame),
                    node);
        const std::string& title = drawnText(node);
        const Size measured =
            fonts_.shaped(title, node.style.textAttributes(), node.scale.value_or(1), std::nullopt)
                ->size();
        const Rect box = leadingPlaced(geometry.titleRect(node.frame, measured), node.frame);
        drawTitle(title, 1, {box.x, box.y}, box.width, node);
    }

    void paintProgress(const ProgressViewElement& progress, const LayoutNode& node) {
        const ResolvedStyle& style = node.style;
        const Rect& frame = node.frame;
        Color track = foreground(style);
        track.opacity *= kProgressTrackOpacity;
        setColor(track, style);
        fillCapsule(cr_, frame);
        // A redacted bar shows that a bar is there, not how far it has come.
        if (node.isRedacted(redaction_)) return;
        const double fraction = progressFraction(progress);
        if (fraction <= 0) return;
        setColor(style.tint.value_or(systemAccentColor), style);
        // The bar fills from its leading edge.
        fillCapsule(cr_,
                    leadingPlaced({frame.x, frame.y, frame.width * fraction, frame.height}, frame));
    }

    void paintGradient(const LinearGradientElement& gradient, const Rect& frame,
                       const ResolvedStyle& style) {
        if (gradient.colors.empty() || frame.width <= 0 || frame.height <= 0) return;
        // The unit points are placed in the frame, in points, and the colour is constant along
        // lines at right angles to the line between them, as the toolkit draws it: in a wide
        // frame the colour lines are steeper than the diagonal, not parallel to the other one.
        // Unit points name leading and trailing: a right-to-left layout reads x from the right.
        const auto placed = [&](UnitPoint point) {
            const double x = rightToLeft_ ? 1 - point.x : point.x;
            return Point{frame.x + x * frame.width, frame.y + point.y * frame.height};
        };
        const Point start = placed(gradient.startPoint), end = placed(gradient.endPoint);
        const CairoPattern pattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
        const std::size_t count = gradient.colors.size();
        for (std::size_t i = 0; i < count; ++i) {
            const double offset =
                count == 1 ? 0 : static_cast<double>(i) / static_cast<double>(count - 1);
            const Color shown = displayedColor(gradient.colors[i], options_.renderingMode,
                                               style.accentGroup, options_.accentTint);
            cairo_pattern_add_color_stop_rgba(pattern.get(), offset, shown.red, shown.green,
                                              shown.blue, shown.opacity);
        }
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        cairo_set_source(cr_, pattern.get());
        cairo_rectangle(cr_, frame.x, frame.y, frame.width, frame.height);
        cairo_fill(cr_);
    }

    cairo_t* cr_;
    const FontSession& fonts_;
    const PaintOptions& options_;
    const Redaction redaction_;
    const WidgetCanvas& canvas_;
    // Frames come mirrored from layout already; this decides what happens inside a frame.
    bool rightToLeft_;
};

}  // namespace

void paintWidget(cairo_t* cr, const LayoutNode& layout, const WidgetCanvas& canvas,
                 const TextResolver& texts, const PaintOptions& options) {
    // The faces the layout measured with: the choice reads the same texts of the same tree.
    FontLibrary& library = FontLibrary::shared();
    const FontSession fonts = library.session(texts.locale(), library.facesFor(layout));
    const CairoStateSaver saved(cr);
    cairo_scale(cr, options.scale, options.scale);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);

    if (options.renderingMode == RenderingMode::accented && canvas.hasTintedBackdrop) {
        // The screen's own shape behind the widget, whose background the mode removes: without
        // it the white content would stand on nothing.
        const Color backdrop = tintedBackdropColor(options.accentTint);
        cairo_set_source_rgb(cr, backdrop.red, backdrop.green, backdrop.blue);
        addOutlinePath(cr, canvas.outline);
        cairo_fill(cr);
    }
    Painter painter(cr, fonts, texts, options, canvas);
    painter.paintBackgrounds(layout);

    // Clipping to a curved outline makes every later drawing operation slower, so content
    // that stays well inside the outline is only clipped to the widget's rectangle.
    const Rect content = unionOfFrames(layout).insetBy(-kInkOverhang, -kInkOverhang);
    if (canvas.shapeContains(content)) {
        cairo_rectangle(cr, 0, 0, canvas.size().width, canvas.size().height);
    } else {
        addOutlinePath(cr, canvas.outline);
    }
    cairo_clip(cr);
    painter.paint(layout);
}

}  // namespace ui
