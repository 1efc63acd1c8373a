#pragma once
// What breaks in one drawn widget, found on its laid-out tree and its picture: a text cut by its
// line limit, a text or link the widget's edge or shape clips or pushes out, a link whose tap
// area is under the platform's 44 × 44 points, a text whose contrast against the pixels around
// it is under WCAG 2.x AA, and characters no font could draw. Each finding names the element
// by its place in the tree, so that the same element can be followed across text sizes,
// directions and localizations. A pure function of what it is given.

#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/Picture.hpp"
#include "QuellinWidgets/platform/widgetkit/TextContrast.hpp"
#include "foundation/NameTable.hpp"

namespace widgetkit {

struct AuditFinding {
    enum class Kind { cut, clipped, pushedOut, smallTapTarget, lowContrast, missingGlyphs };

    Kind kind = Kind::cut;
    /// Where the element is in the tree: its child indices from the root, "0.4.2".
    std::string path;
    /// The element for people: `Text "Spoofing"`, `Link quellin://map "Map"`.
    std::string element;
    /// Its frame in points, as laid out.
    ui::Rect frame;
    /// What was found, in a few words: "4.1:1, needs 4.5:1", "64.9 × 16 pt".
    std::string detail;
};

inline constexpr foundation::NameTable<AuditFinding::Kind, 6> auditFindingKindNames{{
    {AuditFinding::Kind::cut, "cut"},
    {AuditFinding::Kind::clipped, "clipped"},
    {AuditFinding::Kind::pushedOut, "pushedOut"},
    {AuditFinding::Kind::smallTapTarget, "smallTapTarget"},
    {AuditFinding::Kind::lowContrast, "lowContrast"},
    {AuditFinding::Kind::missingGlyphs, "missingGlyphs"},
}};

/// The smallest tap area the platform asks of a link, in points each way.
inline constexpr double kMinimumTapTarget = 44;

/// What is drawn and where: the laid-out tree, which carries every frame, style and fitted text
/// the checks read, and its picture at `scale` pixels per point (transparent pixels standing
/// over `backdrop`, the screen the widget is shown on).
struct AuditedWidget {
    const ui::LayoutNode& layout;
    const ui::Picture& picture;
    double scale = 3;
    Rgb backdrop{};
    /// True when the picture shows placeholders in place of texts: their contrast and cuts are
    /// not the texts'.
    bool redacted = false;
};

[[nodiscard]] std::vector<AuditFinding> auditWidget(const AuditedWidget& widget);

}  // namespace widgetkit
