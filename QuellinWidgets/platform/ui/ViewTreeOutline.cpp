// The tree document for people: an indented outline, one element per line, written over the
// shared walk.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "QuellinWidgets/platform/ui/ResolvedTree.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeWalk.hpp"
#include "foundation/HexDigits.hpp"
#include "foundation/NumberText.hpp"
#include "foundation/Overloaded.hpp"

namespace ui {

namespace {

using detail::Place;

/// A frame coordinate for people: to a tenth of a point, which is finer than anyone reads.
[[nodiscard]] std::string roundedText(double value) {
    // Scales by ten, rounds and scales back: 12.34 becomes 123.4, then 123, then 12.3. Halves go
    // away from zero, so 0.25 becomes 0.3. Infinities and NaN skip the rounding and are passed on
    // as they are.
    return foundation::shortestNumberText(std::isfinite(value) ? std::round(value * 10) / 10
                                                               : value);
}

// Gives "#" and two hex digits per channel. Red 1, green 0.5 and blue 0 become the bytes 255, 128
// and 0, as 127.5 rounds up. Opacity adds a fourth byte only if its rounded byte is not 255, so
// 0.999 still counts as opaque while 0.5 adds 128.
[[nodiscard]] std::string colorHex(const Color& color) {
    auto channel = [](double component) {
        // NaN and both infinities become 0, since `clamp` would let NaN through and `lround` has
        // no defined result for it. Clamping the rest to 0..1 keeps the product within 0..255, so
        // the narrowing casts lose nothing.
        const double clamped = std::isfinite(component) ? std::clamp(component, 0.0, 1.0) : 0.0;
        return static_cast<unsigned>(std::lround(clamped * 255));
    };
    std::string hex = "#";
    auto append = [&](unsigned byte) {
        foundation::appendHexByte(hex, static_cast<unsigned char>(byte));
    };
    append(channel(color.red));
    append(channel(color.green));
    append(channel(color.blue));
    // Opaque colours, the common case, stay in the short form people know from design tools.
    if (channel(color.opacity) != 255) append(channel(color.opacity));
    return hex;
}

/// A text between double quotes with quotes, backslashes and line breaks escaped, so each
/// element of the outline stays on one line.
[[nodiscard]] std::string quotedText(std::string_view text) {
    std::string out = "\"";
    // Goes byte by byte. Characters of several bytes that need no escape are copied through the
    // default branch one byte at a time and come out whole.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '\f':
                out += "\\f";
                break;
            default: {
                // The other hard line breaks: NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
                const std::string_view rest = text.substr(i);
                if (rest.starts_with("\u0085")) {
                    out += "\\u0085";
                    // U+0085 takes two bytes in UTF-8. This skips the second and the loop's own
                    // increment the first; without it a stray continuation byte would follow the
                    // escape.
                    i += 1;
                } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
                    out += rest.starts_with("\u2028") ? "\\u2028" : "\\u2029";
                    // Both separators take three bytes in UTF-8, so two are skipped here and one
                    // by the loop.
                    i += 2;
                } else {
                    out.push_back(c);
                }
                break;
            }
        }
    }
    out.push_back('"');
    return out;
}

// A system font is just its style name. A custom one reads "custom(name, size, relativeTo:
// style)", with 0 when no size was given. ".weight(...)" follows either form, but only for a
// weight that was set explicitly.
[[nodiscard]] std::string fontText(const Font& font) {
    std::string text;
    if (font.customName) {
        text = "custom(" + *font.customName + ", " +
               foundation::shortestNumberText(font.customSize.value_or(0)) +
               ", relativeTo: " + std::string(textStyleNames.nameOf(font.style)) + ")";
    } else {
        text = textStyleNames.nameOf(font.style);
    }
    if (font.explicitWeight)
        text += ".weight(" + std::string(weightNames.nameOf(*font.explicitWeight)) + ")";
    return text;
}

/// `"Route pausiert" [localized "Route paused"]`: the text as shown, its kind and, when a
/// table changed it, the key to look for.
[[nodiscard]] std::string shownTextDescription(const LayoutNode& node, const TextContent& content) {
    const detail::TextOrigin origin = detail::textOrigin(content);
    // Both branches produce a temporary string, which the reference keeps alive to the end of the
    // function. A node without shown text is thus described as an empty quoted text.
    const std::string& shown = node.shownText ? *node.shownText : std::string();
    std::string description = quotedText(shown) + " [" + origin.kind;
    // The key is compared before quoting and is left out when it equals the shown text, so a text
    // that no table changed is not printed twice.
    if (origin.key != nullptr && *origin.key != shown) description += " " + quotedText(*origin.key);
    return description + "]";
}

// Appends to one string as `walkViewTree` reaches the nodes and never goes back, so unlike the
// JSON writer it needs no stack of open nodes. The order of the lines is exactly the order of the
// `enter` calls.
class OutlineWriter {
  public:
    explicit OutlineWriter(bool withLayout) : withLayout_(withLayout) {}

    // Writes the node's complete line: indent, element, modifiers and, for a laid-out tree, the
    // frame, with two spaces between the parts. Depth 2 gives an indent of four spaces.
    void enter(const LayoutNode& node, std::size_t depth, Place /*place*/) {
        const std::string indent(2 * depth, ' ');
        out_ += indent;
        out_ += elementText(node);
        const std::string modifiers = modifierText(node);
        // The gap is added only together with modifiers, so a plain element does not get a double
        // gap before its frame.
        if (!modifiers.empty()) out_ += "  " + modifiers;
        if (withLayout_) out_ += "  " + layoutText(node);
        out_ += '\n';
        // The heading is written as soon as the owner's line ends, because the background's
        // content comes as later `enter` calls. It reads correctly only if the walk visits that
        // content before the children.
        if (const auto& background = node.view.modifiers().containerBackground; background) {
            out_ += indent + "  background: (" +
                    std::string(containerBackgroundPlacementNames.nameOf(background->placement)) +
                    ", " + detail::alignmentName(background->alignment) + ")\n";
        }
    }

    // Nothing is left to close, as `enter` has already finished the line. The method exists
    // because the walk's visitor is told of leaving too.
    void leave(Place /*place*/) {}

    // Moves the text out and leaves the writer spent, so call it once, after the walk.
    [[nodiscard]] std::string take() && { return std::move(out_); }

  private:
    [[nodiscard]] static std::string elementText(const LayoutNode& node) {
        // All handlers must return the same type for `std::visit`, which is why the bare names are
        // wrapped in `std::string`. There is no catch-all, so a new element type has to be given a
        // line here before this compiles. Texts and labels also need the node, since the shown
        // text is kept there and not in the element.
        return std::visit(
            foundation::Overloaded{
                [](const GroupElement&) { return std::string("Group"); },
                [](const VStackElement& stack) {
                    return "VStack(alignment: " +
                           std::string(horizontalAlignmentNames.nameOf(stack.alignment)) +
                           ", spacing: " + spacingText(stack.spacing) + ")";
                },
                [](const HStackElement& stack) {
                    return "HStack(alignment: " +
                           std::string(verticalAlignmentNames.nameOf(stack.alignment)) +
                           ", spacing: " + spacingText(stack.spacing) + ")";
                },
                [&](const TextElement& text) {
                    return "Text " + shownTextDescription(node, text.content);
                },
                [](const ImageElement& image) { return "Image " + quotedText(image.systemName); },
                [&](const LabelElement& label) {
                    return "Label " + shownTextDescription(node, label.title) +
                           " systemImage: " + quotedText(label.systemImage);
                },
                [](const SpacerElement& spacer) {
                    // The parentheses appear only when a minimum length is set, so a length of 0
                    // is still told apart from none.
                    return spacer.minLength
                               ? "Spacer(minLength: " +
                                     foundation::shortestNumberText(*spacer.minLength) + ")"
                               : std::string("Spacer");
                },
                [](const ProgressViewElement& progress) {
                    return "ProgressView(value: " + foundation::shortestNumberText(progress.value) +
                           ", total: " + foundation::shortestNumberText(progress.total) + ")";
                },
                [](const LinkElement& link) {
                    return "Link(destination: " + link.destination.absoluteString() + ")";
                },
                [](const LinearGradientElement& gradient) {
                    std::string line = "LinearGradient(colors: [";
                    for (std::size_t i = 0; i < gradient.colors.size(); ++i) {
                        // The separator goes before all but the first colour, so an empty list
                        // prints as "[]".
                        if (i > 0) line += ", ";
                        line += colorHex(gradient.colors[i]);
                    }
                    return line + "], startPoint: " + pointText(gradient.startPoint) +
                           ", endPoint: " + pointText(gradient.endPoint) + ")";
                },
                [](const ColorElement& color) { return "Color " + colorHex(color.color); },
            },
            node.view.element());
    }

    // "default" stands for a spacing that was not set, which differs from a spacing of 0.
    [[nodiscard]] static std::string spacingText(const std::optional<double>& spacing) {
        return spacing ? foundation::shortestNumberText(*spacing) : std::string("default");
    }

    [[nodiscard]] static std::string pointText(UnitPoint point) {
        return "(" + foundation::shortestNumberText(point.x) + ", " +
               foundation::shortestNumberText(point.y) + ")";
    }

    // Lists the modifiers that are set, in a fixed order and separated by single spaces, so equal
    // nodes give equal lines. The result is empty when none is set, which `enter` relies on. The
    // container background is not included, because `enter` gives it a line of its own.
    [[nodiscard]] static std::string modifierText(const LayoutNode& node) {
        const Modifiers& m = node.view.modifiers();
        std::string text;
        auto add = [&](const std::string& item) {
            if (!text.empty()) text += ' ';
            text += item;
        };
        // Three outcomes for an optional flag: true prints the bare name, false prints for example
        // "privacySensitive=false", and unset prints nothing.
        auto addFlag = [&](const char* name, const std::optional<bool>& flag) {
            if (flag) add(*flag ? std::string(name) : std::string(name) + "=false");
        };
        if (m.font) add("font=" + fontText(*m.font));
        if (m.lineLimit) add("lineLimit=" + std::to_string(*m.lineLimit));
        if (m.minimumScaleFactor)
            add("minimumScaleFactor=" + foundation::shortestNumberText(*m.minimumScaleFactor));
        if (m.tracking) add("tracking=" + foundation::shortestNumberText(*m.tracking));
        // Has no "=false" form, unlike the flags that go through `addFlag`.
        if (m.monospacedDigit) add("monospacedDigit");
        if (m.foregroundStyle) add("foregroundStyle=" + colorHex(*m.foregroundStyle));
        if (m.tint) add("tint=" + colorHex(*m.tint));
        if (node.accessibilityLabel)
            add("accessibilityLabel=" + quotedText(*node.accessibilityLabel));
        addFlag("privacySensitive", m.privacySensitive);
        addFlag("widgetAccentable", m.widgetAccentable);
        if (m.widgetURL) add("widgetURL=" + m.widgetURL->absoluteString());
        return text;
    }

    // Called only for laid-out trees. A frame at (0, 10.25) measuring 100 by 20 reads "@ (0, 10.3,
    // 100×20)", each number rounded by `roundedText`.
    [[nodiscard]] static std::string layoutText(const LayoutNode& layout) {
        const Rect& f = layout.frame;
        std::string text = "@ (" + roundedText(f.x) + ", " + roundedText(f.y) + ", " +
                           roundedText(f.width) + "\u00D7" + roundedText(f.height) + ")";
        // Only what layout changed is worth a glance: a cut text or a shrunk one, and one that
        // shows boxes where no font had a glyph.
        if (detail::showsText(layout.view.element())) {
            // The drawn text is compared with the optional itself, so a node that has a drawn text
            // but no shown one counts as changed.
            if (layout.drawnText && *layout.drawnText != layout.shownText)
                text += " drawn=" + quotedText(*layout.drawnText);
            // A scale of exactly 1 is left out here, whereas the JSON document writes the scale
            // whenever the node has one.
            if (layout.scale && *layout.scale != 1)
                text += " scale=" + foundation::shortestNumberText(*layout.scale);
            // Printed whenever it is known, even for a text that was not shrunk, and rounded to a
            // tenth like the frame.
            if (layout.pointSize) text += " pt=" + roundedText(*layout.pointSize);
            if (layout.missingGlyphs > 0)
                text += " missingGlyphs=" + std::to_string(layout.missingGlyphs);
        }
        return text;
    }

    // When false, `layoutText` is not called at all, so a tree that was only resolved does not
    // show frames it never received.
    bool withLayout_;
    std::string out_;
};

// An exception during the walk discards the lines gathered so far and returns an empty string, so
// a caller never gets half an outline. Otherwise the root's line at depth 0 makes the result
// non-empty.
[[nodiscard]] std::string written(const LayoutNode& root, bool withLayout) {
    try {
        OutlineWriter writer(withLayout);
        detail::walkViewTree(root, 0, Place::root, writer);
        return std::move(writer).take();
    } catch (...) {
        return {};
    }
}

}  // namespace

std::string viewTreeOutline(const LayoutNode& layout) {
    return written(layout, true);
}

// The resolving happens before `written` is entered, outside its try, so failures there are caught
// here and answered with the same empty string.
std::string viewTreeOutline(const View& view, const TextResolver& texts) {
    try {
        return written(resolvedTree(view, texts), false);
    } catch (...) {
        return {};
    }
}

}  // namespace ui
