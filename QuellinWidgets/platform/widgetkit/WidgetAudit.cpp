#include "QuellinWidgets/platform/widgetkit/WidgetAudit.hpp"

#include <cmath>
#include <sstream>

#include "QuellinWidgets/platform/ui/Font.hpp"

namespace widgetkit {

namespace {

using Kind = AuditFinding::Kind;

std::string points(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(3);
    text << value;
    return text.str();
}

/// Bold as WCAG counts it for large text: drawn at the bold weight or heavier (semibold is not).
bool isBold(const ui::Font& font) {
    return ui::drawnWeight(font) >= ui::Font::Weight::bold;
}

class Walk {
  public:
    explicit Walk(const AuditedWidget& widget) : widget_(widget) {}

    std::vector<AuditFinding> findings() {
        visit(widget_.layout, "0", false);
        return std::move(found_);
    }

  private:
    const AuditedWidget& widget_;
    std::vector<AuditFinding> found_;

    void add(Kind kind, const std::string& path, std::string element, const ui::Rect& frame,
             std::string detail) {
        found_.push_back({kind, path, std::move(element), frame, std::move(detail)});
    }

    /// Reports the element when the widget's edge or shape clips it or leaves it no room, as
    /// layout recorded it; true when it does, and so not all of the element shows.
    bool checkPlace(const ui::LayoutNode& node, const std::string& path,
                    const std::string& element) {
        switch (node.outlineClip) {
            case ui::OutlineClip::none:
                return false;
            case ui::OutlineClip::partly:
                add(Kind::clipped, path, element, node.frame,
                    "reaches past the widget's edge or shape");
                return true;
            case ui::OutlineClip::wholly:
                add(Kind::pushedOut, path, element, node.frame,
                    "pushed out of the widget: none of it shows");
                return true;
        }
        return false;
    }

    void checkText(const ui::LayoutNode& node, const std::string& path, const char* type,
                   bool inLink, bool linkCutOff) {
        if (!node.drawnText) return;
        const std::string element =
            std::string(type) + " \"" + node.shownText.value_or(*node.drawnText) + "\"";
        const bool cutOff = inLink ? linkCutOff : checkPlace(node, path, element);
        if (node.missingGlyphs > 0) {
            add(Kind::missingGlyphs, path, element, node.frame,
                std::to_string(node.missingGlyphs) + " characters no font draws");
        }
        // Placeholders stand in for the texts: their cuts and colours are not the texts'.
        if (widget_.redacted) return;
        if (node.isCut)
            add(Kind::cut, path, element, node.frame, "cut to \"" + *node.drawnText + "\"");
        // What the edge hides of a text has no contrast to measure; it is reported as clipped.
        if (cutOff || node.drawnText->empty()) return;
        const std::optional<TextContrast> contrast =
            measureTextContrast(widget_.picture, node.frame, widget_.scale, widget_.backdrop);
        if (!contrast) return;
        const double pointSize = node.pointSize.value_or(node.style.resolvedPointSize());
        const double needed = minimumContrast(pointSize, isBold(node.style.resolvedFont()));
        // Compared at the precision the ratio is given in, as WCAG's own checkers do.
        if (std::round(contrast->ratio * 100) < needed * 100) {
            add(Kind::lowContrast, path, element, node.frame,
                points(contrast->ratio) + ":1 at " + points(pointSize) + " pt, needs " +
                    points(needed) + ":1");
        }
    }

    void visit(const ui::LayoutNode& node, const std::string& path, bool linkCutOff) {
        const ui::Element& element = node.view.element();
        const bool inLink = isInLink_;
        if (std::holds_alternative<ui::TextElement>(element)) {
            checkText(node, path, "Text", inLink, linkCutOff);
        } else if (std::holds_alternative<ui::LabelElement>(element)) {
            checkText(node, path, "Label", inLink, linkCutOff);
        } else if (const foundation::URL* url = node.link()) {
            std::string name = "Link " + url->absoluteString();
            if (!node.children.empty() && node.children.front().shownText)
                name += " \"" + *node.children.front().shownText + "\"";
            linkCutOff = checkPlace(node, path, name);
            if (node.outlineClip != ui::OutlineClip::wholly &&
                (node.frame.width < kMinimumTapTarget || node.frame.height < kMinimumTapTarget)) {
                add(Kind::smallTapTarget, path, name, node.frame,
                    points(node.frame.width) + " × " + points(node.frame.height) + " pt, under " +
                        points(kMinimumTapTarget) + " × " + points(kMinimumTapTarget));
            }
            isInLink_ = true;
        }
        // A container background is the widget's scenery: nothing in it is read or tapped.
        for (std::size_t i = 0; i < node.children.size(); ++i)
            visit(node.children[i], path + "." + std::to_string(i), linkCutOff);
        isInLink_ = inLink;
    }

    bool isInLink_ = false;
};

}  // namespace

std::vector<AuditFinding> auditWidget(const AuditedWidget& widget) {
    return Walk(widget).findings();
}

}  // namespace widgetkit
