#pragma once
// The toolkit's layout, proposal and answer: a parent proposes a size (either side may be left
// open, meaning "your ideal"), the child answers the size it takes, and the parent places it.
// Used by `layoutWidget`; one engine lays out one tree inside one font session, on one thread.
// Nodes come back in the view's own coordinates (origin at its top-leading corner).

#include <map>
#include <optional>
#include <string>

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/ResolvedStyle.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"
#include "QuellinWidgets/platform/ui/drawing/FontLibrary.hpp"
#include "QuellinWidgets/platform/ui/drawing/TextFitting.hpp"

namespace ui {

enum class Axis { horizontal, vertical };

/// A size offered to a child; an open side asks for the child's ideal length.
struct ProposedSize {
    std::optional<double> width, height;

    [[nodiscard]] std::optional<double> along(Axis axis) const {
        return axis == Axis::horizontal ? width : height;
    }
    [[nodiscard]] ProposedSize with(Axis axis, std::optional<double> length) const {
        ProposedSize copy = *this;
        (axis == Axis::horizontal ? copy.width : copy.height) = length;
        return copy;
    }
};

/// Where a stack puts a child that is narrower (across the stack's axis) than the stack.
enum class CrossAlignment { start, center, end };

/// The toolkit's spacing between stack children when none is given, and a spacer's minimum.
inline constexpr double defaultStackSpacing = 8;
inline constexpr double defaultSpacerMinLength = 8;

/// A text fitted by the engine, and whether the fit cut it short.
struct FittedText {
    TextFit fit;
    bool cut = false;
};

class LayoutEngine {
  public:
    /// `mostRoom` is the most room any view of the tree is offered (the widget's size): a text
    /// longer than that along a side left open is shaped only until that is plain.
    LayoutEngine(const FontSession& fonts, const TextResolver& texts,
                 std::optional<Size> mostRoom = std::nullopt)
        : fonts_(fonts), texts_(texts), mostRoom_(mostRoom) {}

    /// Lays out `view` (whose parent's style is `parent`) in `proposal`: its node resolved
    /// (`resolvedNode`), sized and fitted, with its children placed inside it. `stackAxis` is
    /// the axis of the stack holding the view, which decides the direction a spacer grows in.
    [[nodiscard]] LayoutNode layout(const View& view, ProposedSize proposal,
                                    const ResolvedStyle& parent, std::optional<Axis> stackAxis);

  private:
    /// Lays out the children of the stack resolved as `stack` and places them in it.
    [[nodiscard]] LayoutNode layoutStack(LayoutNode stack, Axis axis, std::optional<double> spacing,
                                         CrossAlignment alignment, ProposedSize proposal);
    [[nodiscard]] FittedText fit(const std::string& text, const ResolvedStyle& style,
                                 std::optional<double> width, std::optional<double> height);
    /// Gives a text's (or a label's) node its size and what fitting made of its text.
    void placeText(LayoutNode& node, const FittedText& fitted, Size size) const;

    const FontSession& fonts_;
    const TextResolver& texts_;
    std::optional<Size> mostRoom_;
    // The same text is often fitted more than once (its ideal first, then its share), so
    // fits are remembered for the life of the engine.
    std::map<std::string, FittedText, std::less<>> fits_;
};

/// True when `view` grows to fill whatever length it is offered along `axis` (spacers of a
/// stack along that axis, colours, gradients, progress bars across, and containers of these).
[[nodiscard]] bool expands(const View& view, Axis axis, std::optional<Axis> stackAxis);

/// Moves a laid-out subtree by (dx, dy).
void translate(LayoutNode& node, double dx, double dy);

/// Mirrors a laid-out subtree, backgrounds included, left to right within a width of `width`
/// points: what a right-to-left layout places where a left-to-right one puts its mirror image.
void mirrorHorizontally(LayoutNode& node, double width);

}  // namespace ui
