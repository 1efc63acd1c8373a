#pragma once
// The outcome of laying out a view tree, kept on its nodes as a layout engine keeps its
// results: one node per view, holding the view, where it stands, the style in effect there, the
// text it shows and how layout fitted that text, and how the widget's outline cuts it. Layout
// resolves each of these once; painting, the tree documents, the accessibility label, the link
// regions, taps and redaction read them from here and resolve nothing again. A plain value; a
// node shares its view with the tree it was laid out from.
//
// What a reader of the tree can rely on:
// - `children[i]` is the node of `view.children()[i]` (a link's child is its label), and
//   `background` holds the laid-out container background when the view carries one (zero or
//   one node).
// - `frame` is in points in widget coordinates (origin at the widget's top-leading corner),
//   already mirrored in a right-to-left layout and cut to the widget's bounds, so no frame
//   claims room the widget does not show; `outlineClip` says how much of the frame as laid out
//   lies outside the widget's outline (past its edges, in a rounded corner, off the circle).
// - `style` is what the view inherited with its own settings on top (`ResolvedStyle`); a
//   container background and everything in it is scenery, never privacy-sensitive.
// - A text, or a label's title, has its `shownText` (looked up, interpolated or formatted, as a
//   person would read it uncut) and, once laid out, its `drawnText` (after any cut with "…";
//   `isCut` tells), the `scale` it was shrunk to within its minimum scale factor, the
//   `pointSize` it was drawn at and how many of its characters no font could draw.
// - A tree resolved without layout (`resolvedTree`) has empty frames and no fitted texts.

#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/ResolvedStyle.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "foundation/URL.hpp"

namespace ui {

/// What a picture hides behind placeholders: nothing, what the widget marks privacy-sensitive
/// (a redacted picture), or every text and symbol, marked or not (a placeholder entry).
enum class Redaction { none, privateContent, everything };

/// How much of a node's frame, as laid out, the widget's outline cuts away.
enum class OutlineClip {
    /// All of it lies inside the outline.
    none,
    /// Some of it lies outside: past the widget's edges, in a rounded corner, or off the circle.
    partly,
    /// None of its area lies inside the widget's bounds: nothing of it shows.
    wholly,
};

struct LayoutNode {
    View view;
    Rect frame;
    OutlineClip outlineClip = OutlineClip::none;
    ResolvedStyle style;
    /// For a text or a label's title: the text as shown, before layout fits it.
    std::optional<std::string> shownText;
    /// The accessibility label set on this view, looked up.
    std::optional<std::string> accessibilityLabel;
    /// For a text or a label's title: the text as drawn, after any cut with "…".
    std::optional<std::string> drawnText;
    /// For a text or a label's title: the fraction of its font size it was drawn at (1 = full).
    std::optional<double> scale;
    /// For a text or a label's title: the size in points it was drawn at (its font's size at
    /// the text size in effect, times `scale`).
    std::optional<double> pointSize;
    /// For a text or a label's title: characters of the drawn text no font has a glyph for.
    int missingGlyphs = 0;
    /// For a text or a label's title: true when layout cut it short, ending it with "…".
    bool isCut = false;
    std::vector<LayoutNode> children;
    std::vector<LayoutNode> background;

    /// The URL this view opens as a link; null for any other view.
    [[nodiscard]] const foundation::URL* link() const;
    /// The widget URL set on this view; null when it sets none.
    [[nodiscard]] const foundation::URL* widgetURL() const;
    /// True when `redaction` puts a placeholder in place of this view's content.
    [[nodiscard]] bool isRedacted(Redaction redaction) const {
        return redaction == Redaction::everything ||
               (redaction == Redaction::privateContent && style.privacySensitive);
    }
};

}  // namespace ui
