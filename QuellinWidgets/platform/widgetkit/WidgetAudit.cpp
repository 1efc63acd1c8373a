#include "QuellinWidgets/platform/widgetkit/WidgetAudit.hpp"

#include <cmath>
#include <sstream>

#include "QuellinWidgets/platform/ui/Font.hpp"

namespace widgetkit {

namespace {

using Kind = AuditFinding::Kind;

// Frames are laid out in fractions of a point; a text that reaches past the edge by less than
// this is anti-aliasing, not clipped.
constexpr double kEdgeTolerance = 0.25;

std::string points(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(3);
    text << value;
    return text.str();
}

bool isBold(const ui::Font& font, ui::DynamicTypeSize textSize) {
    if (font.explicitWeight) return *font.explicitWeight >= ui::Font::Weight::bold;
    if (font.customName) {
        for (const char* heavy : {"Bold", "Black", "Heavy"}) {
            if (font.customName->find(heavy) != std::string::npos) return true;
        }
    }
    return ui::metrics(font.style, textSize).weight >= ui::Font::Weight::bold;
}

class Walk {
  public:
    explicit Walk(const AuditedWidget& widget) : widget_(widget) {}

    std::vector<AuditFinding> findings() {
        visit(widget_.view, widget_.layout, "0", std::nullopt, false, false);
        return std::move(found_);
    }

  private:
    const AuditedWidget& widget_;
    std::vector<AuditFinding> found_;

    void add(Kind kind, const std::string& path, std::string element, const ui::Rect& frame,
             std::string detail) {
        found_.push_back({kind, path, std::move(element), frame, std::move(detail)});
    }

    /// True when the widget's edge or shape leaves part of `frame` unshown.
    [[nodiscard]] bool clipped(const ui::Rect& frame) const {
        const ui::Rect inner{frame.x + kEdgeTolerance, frame.y + kEdgeTolerance,
                             std::max(0.0, frame.width - 2 * kEdgeTolerance),
                             std::max(0.0, frame.height - 2 * kEdgeTolerance)};
        return !widget_.canvas.shapeContains(inner);
    }
    /// True when nothing of `frame` shows: no room was left for it, or it lies past the edge.
    [[nodiscard]] bool pushedOut(const ui::Rect& frame) const {
        const ui::Rect bounds = widget_.canvas.bounds();
        const bool outside =
            frame.x >= bounds.x + bounds.width || frame.y >= bounds.y + bounds.height ||
            frame.x + frame.width <= bounds.x || frame.y + frame.height <= bounds.y;
        return outside || frame.width <= 0 || frame.height <= 0;
    }

    /// Reports the element when the widget's edge or shape clips it or leaves it no room; true
    /// when it does, and so not all of the element shows.
    bool checkPlace(const std::string& path, const std::string& element, const ui::Rect& frame) {
        if (pushedOut(frame)) {
            add(Kind::pushedOut, path, element, frame, "no room is left for it in the widget");
            return true;
        }
        if (clipped(frame)) {
            add(Kind::clipped, path, element, frame, "reaches past the widget's edge or shape");
            return true;
        }
        return false;
    }

    void checkText(const std::string& path, const char* type, const ui::TextContent& content,
                   const ui::LayoutNode& node, const std::optional<ui::Font>& font, bool inLink,
                   bool linkCutOff) {
        if (!node.drawnText) return;
        const std::string shown = widget_.texts.resolve(content);
        const std::string element = std::string(type) + " \"" + shown + "\"";
        const ui::Font drawnIn = font.value_or(ui::Font::body());
        const bool cutOff = inLink ? linkCutOff : checkPlace(path, element, node.frame);
        if (node.missingGlyphs > 0) {
            add(Kind::missingGlyphs, path, element, node.frame,
                std::to_string(node.missingGlyphs) + " characters no font draws");
        }
        if (widget_.redacted) return;
        if (*node.drawnText != shown) {
            add(Kind::cut, path, element, node.frame, "cut to \"" + *node.drawnText + "\"");
        }
        // What the edge hides of a text has no contrast to measure; it is reported as clipped.
        if (cutOff || node.drawnText->empty()) return;
        const std::optional<TextContrast> contrast =
            measureTextContrast(widget_.picture, node.frame, widget_.scale, widget_.backdrop);
        if (!contrast) return;
        const double pointSize = node.pointSize.value_or(17);
        const double needed = minimumContrast(pointSize, isBold(drawnIn, widget_.texts.textSize()));
        // Compared at the precision the ratio is given in, as WCAG's own checkers do.
        if (std::round(contrast->ratio * 100) < needed * 100) {
            add(Kind::lowContrast, path, element, node.frame,
                points(contrast->ratio) + ":1 at " + points(pointSize) + " pt, needs " +
                    points(needed) + ":1");
        }
    }

    void visit(const ui::View& view, const ui::LayoutNode& node, const std::string& path,
               std::optional<ui::Font> font, bool inLink, bool linkCutOff) {
        if (view.modifiers().font) font = view.modifiers().font;
        if (const auto* text = std::get_if<ui::TextElement>(&view.element())) {
            checkText(path, "Text", text->content, node, font, inLink, linkCutOff);
        } else if (const auto* label = std::get_if<ui::LabelElement>(&view.element())) {
            checkText(path, "Label", label->title, node, font, inLink, linkCutOff);
        } else if (const auto* link = std::get_if<ui::LinkElement>(&view.element())) {
            std::string element = "Link " + link->destination.absoluteString();
            if (!view.children().empty()) {
                if (const auto* title =
                        std::get_if<ui::LabelElement>(&view.children().front().element()))
                    element += " \"" + widget_.texts.resolve(title->title) + "\"";
            }
            linkCutOff = checkPlace(path, element, node.frame);
            if (!pushedOut(node.frame) &&
                (node.frame.width < kMinimumTapTarget || node.frame.height < kMinimumTapTarget)) {
                add(Kind::smallTapTarget, path, element, node.frame,
                    points(node.frame.width) + " × " + points(node.frame.height) + " pt, under " +
                        points(kMinimumTapTarget) + " × " + points(kMinimumTapTarget));
            }
            inLink = true;
        }
        // A container background is the widget's scenery: nothing in it is read or tapped.
        for (std::size_t i = 0; i < view.children().size() && i < node.children.size(); ++i) {
            visit(view.children()[i], node.children[i], path + "." + std::to_string(i), font,
                  inLink, linkCutOff);
        }
    }
};

}  // namespace

std::vector<AuditFinding> auditWidget(const AuditedWidget& widget) {
    return Walk(widget).findings();
}

}  // namespace widgetkit
