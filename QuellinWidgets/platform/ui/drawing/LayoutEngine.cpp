/*
 * Sizes a view tree by recursion: `layout` resolves a node, then answers by the kind of element.
 * Stacks go on to `layoutStack`, groups of one and links hand the proposal to their child, texts
 * and labels go through `fit` and `placeText`, and the other elements answer from the proposal or
 * the font. `fits_` carries fitted texts from one call to the next. `expands` answers from the
 * view alone, before anything is laid out, so its cases have to agree with those of `layout`.
 * `translate` and `mirrorHorizontally` change the frames of a finished subtree.
 */
#include "QuellinWidgets/platform/ui/drawing/LayoutEngine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "QuellinWidgets/platform/ui/ResolvedTree.hpp"
#include "QuellinWidgets/platform/ui/drawing/ControlCharacters.hpp"
#include "QuellinWidgets/platform/ui/drawing/LabelGeometry.hpp"
#include "QuellinWidgets/platform/ui/drawing/SymbolGlyphs.hpp"
#include "foundation/Overloaded.hpp"

namespace ui {

namespace {

// In points. The height is fixed, which is why `expands` counts a progress view along the
// horizontal axis only.
constexpr double kProgressTrackHeight = 4;

// The key has to name everything that can change a fit; an input left out would let one text get
// another's answer. `mostRoom_` is absent because it stays the same for the engine's life.
[[nodiscard]] std::string fitKey(const std::string& text, const ResolvedStyle& style,
                                 std::optional<double> width, std::optional<double> height,
                                 std::optional<int> maxLines) {
    const Font font = style.resolvedFont();
    char numbers[200];
    // `%a` writes a double exactly, so two widths that differ in the last bit get separate
    // entries. An open side is written as -1, and no line limit as 0.
    std::snprintf(numbers, sizeof numbers, "|%d|%d|%d|%s|%a|%a|%a|%a|%a|%d|%d|",
                  static_cast<int>(style.textSize), static_cast<int>(font.style),
                  font.explicitWeight ? static_cast<int>(*font.explicitWeight) : -1,
                  font.customName ? "c" : "-", font.customSize.value_or(0),
                  style.tracking.value_or(0), width.value_or(-1), height.value_or(-1),
                  style.resolvedMinimumScale(), maxLines.value_or(0),
                  style.monospacedDigit ? 1 : 0);
    return text + numbers + font.customName.value_or("");
}

}  // namespace

// Frames in a subtree share one coordinate space instead of being relative to their parent, so a
// move has to reach every descendant.
void translate(LayoutNode& node, double dx, double dy) {
    node.frame = node.frame.offsetBy(dx, dy);
    for (LayoutNode& child : node.children) translate(child, dx, dy);
}

void mirrorHorizontally(LayoutNode& node, double width) {
    // The old right edge becomes the new left edge: in a width of 100, a frame at 10 that is 30
    // wide lands at 60. Doing it twice restores the tree.
    node.frame.x = width - node.frame.x - node.frame.width;
    for (LayoutNode& child : node.children) mirrorHorizontally(child, width);
    for (LayoutNode& background : node.background) mirrorHorizontally(background, width);
}

// A container expands as soon as one child does, so an empty one does not. A spacer counts only
// along the axis of the stack holding it, and never when there is no stack.
bool expands(const View& view, Axis axis, std::optional<Axis> stackAxis) {
    const auto anyChild = [&](std::optional<Axis> childStackAxis) {
        return std::any_of(view.children().begin(), view.children().end(),
                           [&](const View& child) { return expands(child, axis, childStackAxis); });
    };
    return std::visit(foundation::Overloaded{
                          [&](const SpacerElement&) { return stackAxis == axis; },
                          [&](const ColorElement&) { return true; },
                          [&](const LinearGradientElement&) { return true; },
                          [&](const ProgressViewElement&) { return axis == Axis::horizontal; },
                          [&](const VStackElement&) { return anyChild(Axis::vertical); },
                          [&](const HStackElement&) { return anyChild(Axis::horizontal); },
                          [&](const GroupElement&) {
                              // The same split as in `layout`: a lone child still belongs to the
                              // outer stack, while several form a vertical stack of their own.
                              return anyChild(view.children().size() == 1
                                                  ? stackAxis
                                                  : std::optional<Axis>(Axis::vertical));
                          },
                          [&](const LinkElement&) { return anyChild(stackAxis); },
                          [&](const auto&) { return false; },
                      },
                      view.element());
}

FittedText LayoutEngine::fit(const std::string& text, const ResolvedStyle& style,
                             std::optional<double> width, std::optional<double> height) {
    std::optional<int> maxLines = style.lineLimit;
    if (height) {
        // A text offered less height than its lines need keeps only the lines that fit.
        const double lineHeight = fontLineHeight(style.resolvedFont(), style.textSize);
        const int linesInHeight =
            std::max(1, static_cast<int>(std::floor(*height / lineHeight + 1e-9)));
        maxLines = std::min(maxLines.value_or(linesInHeight), linesInHeight);
    }
    // Made after the height has lowered `maxLines`, so the key holds the limit that is really
    // applied.
    std::string key = fitKey(text, style, width, height, maxLines);
    if (const auto known = fits_.find(key); known != fits_.end()) return known->second;
    // The height counts as well as the lines: a stack short of room offers a one-line text
    // less than its line, and the text then shrinks within its minimum scale factor.
    FittedText result{fitText(fonts_, text, style.textAttributes(), width, maxLines,
                              style.resolvedMinimumScale(), height, mostRoom_)};
    // Fitting first keeps the lines the limit allows, then may cut the last of them: the text
    // is cut when either took something away that shows.
    const LinesKept kept =
        maxLines ? keepingLines(text, std::max(1, *maxLines)) : LinesKept{text, false};
    result.cut = kept.cut || result.fit.drawnText != kept.text;
    // The key is moved from here, so it must not be read afterwards.
    fits_.emplace(std::move(key), result);
    return result;
}

// `size` is passed apart from the fit because a label's frame is larger than its title. The frame
// starts at the origin, for the parent to move.
void LayoutEngine::placeText(LayoutNode& node, const FittedText& fitted, Size size) const {
    node.frame = {0, 0, size.width, size.height};
    node.drawnText = fitted.fit.drawnText;
    node.scale = fitted.fit.scale;
    // The size really drawn: a 20 point font fitted at scale 0.8 gives 16.
    node.pointSize = node.style.resolvedPointSize() * fitted.fit.scale;
    node.missingGlyphs = fitted.fit.missingGlyphs;
    node.isCut = fitted.cut;
}

LayoutNode LayoutEngine::layout(const View& view, ProposedSize proposal,
                                const ResolvedStyle& parent, std::optional<Axis> stackAxis) {
    LayoutNode node = resolvedNode(view, parent, texts_);
    // Refers into `node`, so it must not be read once `node` has been moved out. Each branch below
    // moves it once, as its last step.
    const ResolvedStyle& style = node.style;
    const auto sized = [&](Size size) {
        node.frame = {0, 0, size.width, size.height};
        return std::move(node);
    };
    // The node takes exactly its child's size, and the child stays at the origin, so nothing needs
    // translating. There must be a first child: callers check for an empty view beforehand.
    const auto passThrough = [&](std::optional<Axis> childAxis) {
        LayoutNode child = layout(view.children().front(), proposal, style, childAxis);
        node.frame = {0, 0, child.frame.width, child.frame.height};
        node.children.push_back(std::move(child));
        return std::move(node);
    };
    return std::visit(
        foundation::Overloaded{
            [&](const GroupElement&) {
                if (view.children().empty()) return sized({});
                // A group adds no layout of its own; several children stand one above the other,
                // as the views of a widget's body do.
                if (view.children().size() == 1) return passThrough(stackAxis);
                return layoutStack(std::move(node), Axis::vertical, std::nullopt,
                                   CrossAlignment::center, proposal);
            },
            [&](const VStackElement& stack) {
                const CrossAlignment alignment =
                    stack.alignment == HorizontalAlignment::leading    ? CrossAlignment::start
                    : stack.alignment == HorizontalAlignment::trailing ? CrossAlignment::end
                                                                       : CrossAlignment::center;
                return layoutStack(std::move(node), Axis::vertical, stack.spacing, alignment,
                                   proposal);
            },
            [&](const HStackElement& stack) {
                const CrossAlignment alignment =
                    stack.alignment == VerticalAlignment::top      ? CrossAlignment::start
                    : stack.alignment == VerticalAlignment::bottom ? CrossAlignment::end
                                                                   : CrossAlignment::center;
                return layoutStack(std::move(node), Axis::horizontal, stack.spacing, alignment,
                                   proposal);
            },
            [&](const TextElement&) {
                const FittedText fitted =
                    fit(*node.shownText, style, proposal.width, proposal.height);
                placeText(node, fitted, fitted.fit.size);
                return std::move(node);
            },
            [&](const ImageElement&) {
                // The font alone decides the side; the proposal is not consulted.
                const double side = symbolSide(style.resolvedPointSize());
                return sized({side, side});
            },
            [&](const LabelElement&) {
                const LabelGeometry geometry =
                    LabelGeometry::forFontSize(style.resolvedPointSize());
                std::optional<double> titleWidth;
                // An open width stays open, so the title is fitted at its ideal width. Otherwise
                // the symbol and gap come off first: 100 offered, less a symbol of 24 and a gap of
                // 6, leaves 70.
                if (proposal.width) titleWidth = geometry.titleWidth(*proposal.width);
                // A label's title is one line, whatever the views around it allow.
                ResolvedStyle titleStyle = style;
                // Set on a copy, so that the node keeps the limit it was resolved with.
                titleStyle.lineLimit = 1;
                const FittedText title =
                    fit(*node.shownText, titleStyle, titleWidth, proposal.height);
                // The frame covers symbol, gap and title, while the drawn text and scale describe
                // the title alone.
                placeText(node, title, geometry.labelSize(title.fit.size));
                return std::move(node);
            },
            [&](const SpacerElement& spacer) {
                const double minimum = spacer.minLength.value_or(defaultSpacerMinLength);
                // Outside a stack there is no direction to grow in, so the spacer takes both
                // offered sides and its minimum plays no part.
                if (!stackAxis)
                    return sized({proposal.width.value_or(0), proposal.height.value_or(0)});
                // With the default minimum of 8, an offer of 40 gives 40, while an offer of 3 or
                // an open side gives 8. Across the stack it asks for nothing.
                const double length =
                    std::max(minimum, proposal.along(*stackAxis).value_or(minimum));
                return sized(*stackAxis == Axis::horizontal ? Size{length, 0} : Size{0, length});
            },
            [&](const ProgressViewElement&) {
                return sized({proposal.width.value_or(0), kProgressTrackHeight});
            },
            [&](const LinkElement&) {
                if (view.children().empty()) return sized({});
                // The stack axis is passed on, so a spacer directly inside a link grows as if the
                // link were not there.
                return passThrough(stackAxis);
            },
            [&](const LinearGradientElement&) {
                // A fill has no ideal size of its own, so an open side becomes 0; the same holds
                // for a plain colour.
                return sized({proposal.width.value_or(0), proposal.height.value_or(0)});
            },
            [&](const ColorElement&) {
                return sized({proposal.width.value_or(0), proposal.height.value_or(0)});
            },
        },
        view.element());
}

}  // namespace ui
