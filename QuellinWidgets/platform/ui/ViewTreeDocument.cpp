/*
 * Writes a view tree, with its texts resolved and its layout if there is one, either as compact
 * JSON for tools or as an indented outline for people. Both forms come from one recursive `walk`,
 * which pairs views with layout nodes by position and calls `enter` and `leave` on a writer. The
 * JSON writer keeps a stack of unfinished objects and hangs a finished one on its parent in
 * `leave`; the outline writer appends its lines in `enter` and has nothing to close. A writer's
 * result is taken once the walk has returned, and an exception on the way turns into an empty
 * string.
 */
#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/HexDigits.hpp"
#include "foundation/NumberText.hpp"
#include "foundation/Overloaded.hpp"

namespace ui {

namespace {

// Ordered so that a node reads type first, then its own fields, then modifiers and children.
using Json = nlohmann::ordered_json;

[[nodiscard]] std::string horizontalAlignmentName(HorizontalAlignment alignment) {
    return std::string(horizontalAlignmentNames.nameOf(alignment));
}

[[nodiscard]] std::string verticalAlignmentName(VerticalAlignment alignment) {
    return std::string(verticalAlignmentNames.nameOf(alignment));
}

/// The toolkit's name for a two-dimensional alignment: "center", "topLeading", "bottom"...
[[nodiscard]] std::string alignmentName(Alignment alignment) {
    // One centred axis is left out of the name, and two give plain "center": centred vertically
    // with leading gives "leading", top with centred horizontally gives "top".
    const bool centeredHorizontally = alignment.horizontal == HorizontalAlignment::center;
    const bool centeredVertically = alignment.vertical == VerticalAlignment::center;
    if (centeredHorizontally && centeredVertically) return "center";
    if (centeredVertically) return horizontalAlignmentName(alignment.horizontal);
    std::string name = verticalAlignmentName(alignment.vertical);
    if (!centeredHorizontally) {
        std::string horizontal = horizontalAlignmentName(alignment.horizontal);
        // Camel case for the second word: "top" and "leading" join as "topLeading", since 'l' -
        // 'a' + 'A' is 'L'. This relies on the name being non-empty and starting with a lowercase
        // ASCII letter.
        horizontal.front() = static_cast<char>(horizontal.front() - 'a' + 'A');
        name += horizontal;
    }
    return name;
}

[[nodiscard]] std::string placementName(ContainerBackgroundPlacement placement) {
    return std::string(containerBackgroundPlacementNames.nameOf(placement));
}

/// A frame coordinate for people: to a tenth of a point, which is finer than anyone reads.
[[nodiscard]] std::string roundedText(double value) {
    // 12.34 becomes 123.4, rounds to 123 and is written as 12.3. A value that is not finite goes
    // to the number writer as it is.
    return foundation::shortestNumberText(std::isfinite(value) ? std::round(value * 10) / 10
                                                               : value);
}

[[nodiscard]] std::string colorHex(const Color& color) {
    auto channel = [](double component) {
        // NaN would pass through the clamp, and rounding it to an integer has no defined result,
        // so anything not finite counts as 0. That includes positive infinity, which does not
        // become full intensity.
        const double clamped = std::isfinite(component) ? std::clamp(component, 0.0, 1.0) : 0.0;
        // 0.5 * 255 is 127.5, which rounds away from zero to 128 and is written as the byte 80.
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
    // Backslashes are doubled so that a backslash followed by an n in the text cannot be confused
    // with an escaped line break.
    std::string out = "\"";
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
                // These characters take several bytes in UTF-8: two for U+0085, three for U+2028
                // and U+2029. The loop's own step covers one byte, so `i` skips the other one or
                // two here. Bytes of other characters are copied singly and stay in order.
                if (rest.starts_with("\u0085")) {
                    out += "\\u0085";
                    i += 1;
                } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
                    out += rest.starts_with("\u2028") ? "\\u2028" : "\\u2029";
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

// Writes a font as a style name, or as `custom(Name, 14, relativeTo: ...)` when it has a custom
// name. A custom font without a size is written with 0. A weight is added only when it was set
// explicitly, so the outline does not show a weight that merely comes with the style.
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

/// What a text shows and how it came to be: its kind and, for a localized text, its key.
struct ShownText {
    // `key` borrows the string inside the text content and is valid only while that content lives;
    // the writers use it while they are still visiting the view. It is null for verbatim texts and
    // times. `kind` points to a literal.
    std::string text;
    const char* kind;
    const std::string* key = nullptr;
};

// Both writers get their strings here, so the JSON and the outline agree on what a text shows. A
// verbatim text is copied without asking the resolver.
[[nodiscard]] ShownText shownText(const TextContent& content, const TextResolver& texts) {
    return std::visit(foundation::Overloaded{
                          [&](const LocalizedStringKey& key) {
                              return ShownText{texts.resolve(key), "localized", &key.key()};
                          },
                          [&](const Verbatim& verbatim) {
                              return ShownText{verbatim.text, "verbatim"};
                          },
                          [&](const DateText& date) {
                              return ShownText{texts.resolve(date), "time"};
                          },
                      },
                      content);
}

/// `"Route pausiert" [localized "Route paused"]`: the text as shown, its kind and, when a
/// table changed it, the key to look for.
[[nodiscard]] std::string shownTextDescription(const ShownText& shown) {
    std::string description = quotedText(shown.text) + " [" + shown.kind;
    // A key equal to the shown text would only repeat it, so a key "Done" shown as "Done" gives
    // `"Done" [localized]`. The kind still tells that it was looked up.
    if (shown.key != nullptr && *shown.key != shown.text)
        description += " " + quotedText(*shown.key);
    return description + "]";
}

// Decides for which elements the text results of a layout node (drawn text, scale, point size,
// missing glyphs) are reported. Both writers use it, so another element that draws text has to be
// added here once.
[[nodiscard]] bool showsText(const Element& element) {
    return std::holds_alternative<TextElement>(element) ||
           std::holds_alternative<LabelElement>(element);
}

// ---- The walk both writers share -----------------------------------------------------------

/// Where a visited view hangs from its parent.
enum class Place { root, background, child };

/// Visits `view` and everything under it in document order: the view, then its container
/// background's content, then its children; `leave` after all of them. Each view comes with its
/// own layout node, or null when there is no layout or the layout lacks it (a child that was
/// never laid out is left without a frame rather than borrowing a neighbour's).
template <class Visitor>
void walk(const View& view, const LayoutNode* layout, std::size_t depth, Place place,
          Visitor& visitor) {
    // `enter` comes before anything beneath the view, because the JSON writer needs the parent's
    // object on its stack when a child or background is finished.
    visitor.enter(view, layout, depth, place);
    if (const auto& background = view.modifiers().containerBackground;
        background && background->content) {
        // The layout keeps a background as a list, and its first node stands for the background's
        // content. When it is empty, the content is still visited, without frames.
        const LayoutNode* backgroundLayout = layout != nullptr && !layout->background.empty()
                                                 ? &layout->background.front()
                                                 : nullptr;
        // The background stands under its view's "background:" heading, one level further in.
        walk(*background->content, backgroundLayout, depth + 2, Place::background, visitor);
    }
    // Views and layout nodes are matched by index alone, so the layout must list its children in
    // the order of the view's. With three children and two layout nodes, the third child gets
    // null, and so does everything below it.
    for (std::size_t i = 0; i < view.children().size(); ++i) {
        const LayoutNode* childLayout =
            layout != nullptr && i < layout->children.size() ? &layout->children[i] : nullptr;
        walk(view.children()[i], childLayout, depth + 1, Place::child, visitor);
    }
    // Passes the same `place` as `enter` got, which tells the JSON writer where the finished
    // object belongs.
    visitor.leave(place);
}

// ---- JSON ----------------------------------------------------------------------------------

[[nodiscard]] Json colorJSON(const Color& color) {
    // Components are written as stored, neither clamped nor rounded to bytes as in `colorHex`, so
    // a tool can see values outside 0 to 1. A component that is not finite comes out as null,
    // since JSON has no such number.
    return Json{{"red", color.red},
                {"green", color.green},
                {"blue", color.blue},
                {"opacity", color.opacity}};
}

[[nodiscard]] Json unitPointJSON(UnitPoint point) {
    return Json{{"x", point.x}, {"y", point.y}};
}

// Absent values become null instead of being left out, so a stack always has a "spacing" field and
// null means that the default applies.
[[nodiscard]] Json optionalNumberJSON(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Objects are built from the inside out. The last entry of `open_` is the view being visited and
// the one before it is its parent, so calls to `enter` and `leave` must nest exactly as `walk`
// makes them.
class JSONWriter {
  public:
    explicit JSONWriter(const TextResolver& texts) : texts_(texts) {}

    void enter(const View& view, const LayoutNode* layout, std::size_t /*depth*/, Place /*place*/) {
        Json json = Json::object();
        // Fields keep the order in which they are inserted, so moving these statements changes the
        // document's layout.
        json["type"] = elementTypeName(view.element());
        addElementFields(json, view.element());
        if (layout != nullptr) {
            // Frame values keep their full precision here; only the outline rounds them to a
            // tenth.
            json["frame"] = Json{{"x", layout->frame.x},
                                 {"y", layout->frame.y},
                                 {"width", layout->frame.width},
                                 {"height", layout->frame.height}};
            if (showsText(view.element())) {
                // Written whenever layout recorded it, even when it equals the resolved text. The
                // outline, in contrast, shows it only when the two differ.
                if (layout->drawnText) json["drawnText"] = *layout->drawnText;
                if (layout->scale) json["scale"] = *layout->scale;
                if (layout->pointSize) json["pointSize"] = *layout->pointSize;
                // Absent when every character was drawn, which is what a tool should expect.
                if (layout->missingGlyphs > 0) json["missingGlyphs"] = layout->missingGlyphs;
            }
        }
        // Both fields are added even when they have nothing to hold, so readers can rely on them,
        // and `leave` finds the object and the array it writes into.
        json["modifiers"] = modifiers(view.modifiers());
        json["children"] = Json::array();
        // Stays on the stack until the matching `leave`, while the views under it are entered and
        // finished above it.
        open_.push_back(std::move(json));
    }

    void leave(Place place) {
        // The object is moved out before the pop destroys its slot. After the pop, the last entry
        // is the parent.
        Json finished = std::move(open_.back());
        open_.pop_back();
        switch (place) {
            case Place::root:
                // The root has no parent: the stack is empty by now, so `open_.back()` must not be
                // touched in this case.
                root_ = std::move(finished);
                break;
            case Place::background:
                // Replaces the null that `modifiers` put there when the view was entered.
                open_.back()["modifiers"]["containerBackground"]["content"] = std::move(finished);
                break;
            case Place::child:
                // Children finish in the order they are visited, so appending keeps the order of
                // the view tree.
                open_.back()["children"].push_back(std::move(finished));
                break;
        }
    }

    // Gives the document away, so it is called once, after the walk. The root object exists only
    // after the outermost `leave`; until then the result would be null.
    [[nodiscard]] Json take() && { return std::move(root_); }

  private:
    // Adds the fields that belong to one element type. A group has none beyond its type. As there
    // is no catch-all case, a new element type must be handled here before the code compiles.
    void addElementFields(Json& json, const Element& element) const {
        std::visit(
            foundation::Overloaded{
                [](const GroupElement&) {},
                [&](const VStackElement& stack) {
                    json["alignment"] = horizontalAlignmentName(stack.alignment);
                    json["spacing"] = optionalNumberJSON(stack.spacing);
                },
                [&](const HStackElement& stack) {
                    json["alignment"] = verticalAlignmentName(stack.alignment);
                    json["spacing"] = optionalNumberJSON(stack.spacing);
                },
                [&](const TextElement& text) {
                    const ShownText shown = shownText(text.content, texts_);
                    json["text"] = shown.text;
                    json["textKind"] = shown.kind;
                    // The key is written for any localized text, even one equal to the text shown,
                    // so a tool need not infer it. The outline leaves it out in that case.
                    if (shown.key != nullptr) json["key"] = *shown.key;
                },
                [&](const ImageElement& image) { json["systemName"] = image.systemName; },
                [&](const LabelElement& label) {
                    const ShownText shown = shownText(label.title, texts_);
                    json["title"] = shown.text;
                    json["titleKind"] = shown.kind;
                    if (shown.key != nullptr) json["key"] = *shown.key;
                    json["systemImage"] = label.systemImage;
                },
                [&](const SpacerElement& spacer) {
                    json["minLength"] = optionalNumberJSON(spacer.minLength);
                },
                [&](const ProgressViewElement& progress) {
                    json["value"] = progress.value;
                    json["total"] = progress.total;
                },
                [&](const LinkElement& link) { json["url"] = link.destination.absoluteString(); },
                [&](const LinearGradientElement& gradient) {
                    Json colors = Json::array();
                    for (const Color& color : gradient.colors) colors.push_back(colorJSON(color));
                    json["colors"] = std::move(colors);
                    json["startPoint"] = unitPointJSON(gradient.startPoint);
                    json["endPoint"] = unitPointJSON(gradient.endPoint);
                },
                [&](const ColorElement& color) { json["color"] = colorJSON(color.color); },
            },
            element);
    }

    [[nodiscard]] Json modifiers(const Modifiers& m) const {
        // Modifiers that are not set are left out, unlike the absent numbers of an element, so an
        // unmodified view gives an empty object. These are the view's own settings; values
        // inherited from the views around it are not worked out here.
        Json json = Json::object();
        if (m.widgetURL) json["widgetURL"] = m.widgetURL->absoluteString();
        if (m.privacySensitive) json["privacySensitive"] = *m.privacySensitive;
        if (m.widgetAccentable) json["widgetAccentable"] = *m.widgetAccentable;
        if (m.containerBackground) {
            Json background = {{"placement", placementName(m.containerBackground->placement)},
                               {"alignment", alignmentName(m.containerBackground->alignment)}};
            // Filled in when the walk reaches the content.
            background["content"] = Json(nullptr);
            json["containerBackground"] = std::move(background);
        }
        if (m.font) {
            Json font = {{"style", textStyleNames.nameOf(m.font->style)}};
            if (m.font->explicitWeight)
                font["weight"] = weightNames.nameOf(*m.font->explicitWeight);
            if (m.font->customName) {
                font["custom"] = *m.font->customName;
                // A custom font without a size gets null here, where the outline writes 0.
                font["size"] = optionalNumberJSON(m.font->customSize);
            }
            json["font"] = std::move(font);
        }
        if (m.lineLimit) json["lineLimit"] = *m.lineLimit;
        if (m.minimumScaleFactor) json["minimumScaleFactor"] = *m.minimumScaleFactor;
        if (m.tracking) json["tracking"] = *m.tracking;
        if (m.monospacedDigit) json["monospacedDigit"] = true;
        if (m.foregroundStyle) json["foregroundStyle"] = colorJSON(*m.foregroundStyle);
        if (m.tint) json["tint"] = colorJSON(*m.tint);
        if (m.accessibilityLabel)
            json["accessibilityLabel"] = texts_.resolve(*m.accessibilityLabel);
        return json;
    }

    // Held by reference, so the resolver must outlive the writer. Both entry points keep the
    // writer local to the call, which ensures this.
    const TextResolver& texts_;
    std::vector<Json> open_;  // the views entered and not yet left, outermost first
    Json root_;
};

// ---- Outline -------------------------------------------------------------------------------

class OutlineWriter {
  public:
    explicit OutlineWriter(const TextResolver& texts) : texts_(texts) {}

    // Writes one line per view: the element, then its modifiers, then its layout, separated by two
    // spaces and leaving out parts that have nothing to say. A view with a background gets a
    // second line for it.
    void enter(const View& view, const LayoutNode* layout, std::size_t depth, Place /*place*/) {
        const std::string indent(2 * depth, ' ');
        out_ += indent;
        std::string shown;  // the text the element shows, to tell whether layout cut it
        // Must run before `layoutText`, because it fills `shown`, the text that the drawn one is
        // compared with.
        out_ += elementText(view.element(), shown);
        const std::string modifiers = modifierText(view.modifiers());
        if (!modifiers.empty()) out_ += "  " + modifiers;
        if (layout != nullptr) out_ += "  " + layoutText(*layout, view.element(), shown);
        out_ += '\n';
        // The heading is indented one level under its view, and the walk puts the content one
        // level below that: for a view at depth 1, the view starts at 2 spaces, the heading at 4
        // and the content at 6. It is written even when the background has no content.
        if (const auto& background = view.modifiers().containerBackground; background) {
            out_ += indent + "  background: (" + placementName(background->placement) + ", " +
                    alignmentName(background->alignment) + ")\n";
        }
    }

    // Nesting shows through indentation alone, so there is nothing to close; the walk still
    // requires the method.
    void leave(Place /*place*/) {}

    [[nodiscard]] std::string take() && { return std::move(out_); }

  private:
    // Sets `shown` for texts and labels only and leaves it empty for other elements. The cases
    // must all return `std::string`, as `std::visit` needs one result type, which is why plain
    // names are wrapped too.
    [[nodiscard]] std::string elementText(const Element& element, std::string& shown) const {
        return std::visit(
            foundation::Overloaded{
                [](const GroupElement&) { return std::string("Group"); },
                [](const VStackElement& stack) {
                    return "VStack(alignment: " + horizontalAlignmentName(stack.alignment) +
                           ", spacing: " + spacingText(stack.spacing) + ")";
                },
                [](const HStackElement& stack) {
                    return "HStack(alignment: " + verticalAlignmentName(stack.alignment) +
                           ", spacing: " + spacingText(stack.spacing) + ")";
                },
                [&](const TextElement& text) {
                    const ShownText resolved = shownText(text.content, texts_);
                    shown = resolved.text;
                    return "Text " + shownTextDescription(resolved);
                },
                [](const ImageElement& image) { return "Image " + quotedText(image.systemName); },
                [&](const LabelElement& label) {
                    const ShownText resolved = shownText(label.title, texts_);
                    shown = resolved.text;
                    return "Label " + shownTextDescription(resolved) +
                           " systemImage: " + quotedText(label.systemImage);
                },
                [](const SpacerElement& spacer) {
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
                        if (i > 0) line += ", ";
                        line += colorHex(gradient.colors[i]);
                    }
                    return line + "], startPoint: " + pointText(gradient.startPoint) +
                           ", endPoint: " + pointText(gradient.endPoint) + ")";
                },
                [](const ColorElement& color) { return "Color " + colorHex(color.color); },
            },
            element);
    }

    [[nodiscard]] static std::string spacingText(const std::optional<double>& spacing) {
        // Keeps a missing spacing apart from an explicit 0, which is written as "0".
        return spacing ? foundation::shortestNumberText(*spacing) : std::string("default");
    }

    [[nodiscard]] static std::string pointText(UnitPoint point) {
        return "(" + foundation::shortestNumberText(point.x) + ", " +
               foundation::shortestNumberText(point.y) + ")";
    }

    // Joins the modifiers that are set with single spaces, or returns an empty string when there
    // are none. The container background is not among them, because `enter` gives it a line of its
    // own.
    [[nodiscard]] std::string modifierText(const Modifiers& m) const {
        std::string text;
        auto add = [&](const std::string& item) {
            if (!text.empty()) text += ' ';
            text += item;
        };
        auto addFlag = [&](const char* name, const std::optional<bool>& flag) {
            // An explicit false differs from a flag that was never set, so it is spelled out: true
            // gives `privacySensitive`, false gives `privacySensitive=false`, and absent gives
            // nothing.
            if (flag) add(*flag ? std::string(name) : std::string(name) + "=false");
        };
        if (m.font) add("font=" + fontText(*m.font));
        if (m.lineLimit) add("lineLimit=" + std::to_string(*m.lineLimit));
        if (m.minimumScaleFactor)
            add("minimumScaleFactor=" + foundation::shortestNumberText(*m.minimumScaleFactor));
        if (m.tracking) add("tracking=" + foundation::shortestNumberText(*m.tracking));
        if (m.monospacedDigit) add("monospacedDigit");
        if (m.foregroundStyle) add("foregroundStyle=" + colorHex(*m.foregroundStyle));
        if (m.tint) add("tint=" + colorHex(*m.tint));
        if (m.accessibilityLabel)
            add("accessibilityLabel=" + quotedText(texts_.resolve(*m.accessibilityLabel)));
        addFlag("privacySensitive", m.privacySensitive);
        addFlag("widgetAccentable", m.widgetAccentable);
        if (m.widgetURL) add("widgetURL=" + m.widgetURL->absoluteString());
        return text;
    }

    [[nodiscard]] static std::string layoutText(const LayoutNode& layout, const Element& element,
                                                const std::string& shown) {
        const Rect& f = layout.frame;
        // Position first, then size: a frame at 8, 12.34 that is 100 wide and 20 high reads `@ (8,
        // 12.3, 100×20)`.
        std::string text = "@ (" + roundedText(f.x) + ", " + roundedText(f.y) + ", " +
                           roundedText(f.width) + "\u00D7" + roundedText(f.height) + ")";
        // Only what layout changed is worth a glance: a cut text or a shrunk one, and one that
        // shows boxes where no font had a glyph.
        if (showsText(element)) {
            // `shown` is the resolved text before layout, so a difference means that layout drew
            // something else, such as a shortened text.
            if (layout.drawnText && *layout.drawnText != shown)
                text += " drawn=" + quotedText(*layout.drawnText);
            // A scale of exactly 1 changes nothing and is left out. Other scales are written
            // unrounded, as a tenth would be too coarse for a factor such as 0.85.
            if (layout.scale && *layout.scale != 1)
                text += " scale=" + foundation::shortestNumberText(*layout.scale);
            // Unlike the scale, the point size is written whenever layout recorded one.
            if (layout.pointSize) text += " pt=" + roundedText(*layout.pointSize);
            if (layout.missingGlyphs > 0)
                text += " missingGlyphs=" + std::to_string(layout.missingGlyphs);
        }
        return text;
    }

    const TextResolver& texts_;
    std::string out_;
};

}  // namespace

// `layout` may be null, and the document then has no frames. Otherwise it must be the layout of
// this very view, because the walk matches the two by position and does not check that they belong
// together.
std::string viewTreeJSON(const View& view, const TextResolver& texts, const LayoutNode* layout) {
    try {
        // Texts come from tables and snapshots; a stray invalid byte is shown as U+FFFD
        // instead of failing the whole document.
        JSONWriter writer(texts);
        walk(view, layout, 0, Place::root, writer);
        // An indent of -1 puts the whole document on one line, and the false leaves characters
        // beyond ASCII as UTF-8 instead of escaping them.
        return std::move(writer).take().dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (...) {
        // Only running out of memory can get here; an empty answer tells the host it failed.
        return {};
    }
}

// Each view ends its line with a line break, so a successful outline is never empty, and an empty
// result can only mean failure. Unlike the JSON form, it copies invalid bytes from a text as they
// are.
std::string viewTreeOutline(const View& view, const TextResolver& texts, const LayoutNode* layout) {
    try {
        OutlineWriter writer(texts);
        walk(view, layout, 0, Place::root, writer);
        return std::move(writer).take();
    } catch (...) {
        return {};
    }
}

}  // namespace ui
