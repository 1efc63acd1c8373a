// The tree document for machines: one JSON object per node, written over the shared walk.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "QuellinWidgets/platform/ui/ResolvedTree.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"
#include "QuellinWidgets/platform/ui/ViewTreeWalk.hpp"
#include "foundation/Overloaded.hpp"

namespace ui {

namespace {

using detail::Place;

// Ordered so that a node reads type first, then its own fields, then modifiers and children.
using Json = nlohmann::ordered_json;

// Components go out as held, neither clamped nor rounded to bytes as the outline does. A
// non-finite number is dumped as null, since JSON has no form for it.
[[nodiscard]] Json colorJSON(const Color& color) {
    return Json{{"red", color.red},
                {"green", color.green},
                {"blue", color.blue},
                {"opacity", color.opacity}};
}

[[nodiscard]] Json unitPointJSON(UnitPoint point) {
    return Json{{"x", point.x}, {"y", point.y}};
}

// An unset number becomes an explicit null, so the key stays in the node and a reader can tell
// "not set" from 0. Modifiers work the other way: an unset one has no key at all.
[[nodiscard]] Json optionalNumberJSON(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Builds the document bottom-up while `walkViewTree` drives it. `enter` pushes a node's own object
// on `open_`; `leave` pops it and moves it into the object below, its parent. This holds only if
// each `enter` is paired with one `leave`, a node is left after everything inside it, and the root
// is left last.
class JSONWriter {
  public:
    explicit JSONWriter(bool withLayout) : withLayout_(withLayout) {}

    // Writes all that the node itself carries. What lies under it arrives later, through the
    // `leave` calls of its children and its background.
    void enter(const LayoutNode& node, std::size_t /*depth*/, Place /*place*/) {
        Json json = Json::object();
        json["type"] = elementTypeName(node.view.element());
        // Must follow "type" and precede the rest, because the ordered object keeps keys in the
        // order they are first assigned.
        addElementFields(json, node);
        if (withLayout_) {
            json["frame"] = Json{{"x", node.frame.x},
                                 {"y", node.frame.y},
                                 {"width", node.frame.width},
                                 {"height", node.frame.height}};
            if (detail::showsText(node.view.element())) {
                // These three are optional on the node, and one that was not set is left out
                // instead of written as null.
                if (node.drawnText) json["drawnText"] = *node.drawnText;
                if (node.scale) json["scale"] = *node.scale;
                if (node.pointSize) json["pointSize"] = *node.pointSize;
                // Absent when every character was drawn, which is what a tool should expect.
                if (node.missingGlyphs > 0) json["missingGlyphs"] = node.missingGlyphs;
            }
        }
        json["modifiers"] = modifiers(node);
        // Set here even though it may stay empty, so a leaf has [] and readers need not test for
        // the key.
        json["children"] = Json::array();
        open_.push_back(std::move(json));
    }

    // For a stack holding one text, `open_` has two entries when the text is left. The text is
    // popped and appended to the stack's "children"; leaving the stack then empties `open_` and
    // fills `root_`.
    void leave(Place place) {
        // The object has to be taken off before the switch, so that `open_.back()` there means the
        // parent and not the node itself.
        Json finished = std::move(open_.back());
        open_.pop_back();
        switch (place) {
            case Place::root:
                root_ = std::move(finished);
                break;
            case Place::background:
                // The parent's "containerBackground" object was made by `modifiers` with a null
                // "content"; this replaces that null in place, so the order of its keys does not
                // change.
                open_.back()["modifiers"]["containerBackground"]["content"] = std::move(finished);
                break;
            case Place::child:
                // Children appear in the order in which the walk leaves them.
                open_.back()["children"].push_back(std::move(finished));
                break;
        }
    }

    // Moves the document out, so it is called once, after the walk. Until the root has been left,
    // `root_` is still null.
    [[nodiscard]] Json take() && { return std::move(root_); }

  private:
    // Shared by texts and labels, which differ only in the names of the text and kind fields; the
    // key is named "key" for both. A node without shown text gets an empty string, so the field is
    // present either way.
    static void addShownText(Json& json, const LayoutNode& node, const TextContent& content,
                             const char* textName, const char* kindName) {
        const detail::TextOrigin origin = detail::textOrigin(content);
        json[textName] = node.shownText.value_or("");
        json[kindName] = origin.kind;
        // The string is copied into the document, so the pointer is not needed after this call.
        if (origin.key != nullptr) json["key"] = *origin.key;
    }

    // The visitor has no catch-all, so an element type added to the variant without a handler here
    // fails to compile instead of losing its fields silently. A group has no fields beyond its
    // type.
    static void addElementFields(Json& json, const LayoutNode& node) {
        std::visit(
            foundation::Overloaded{
                [](const GroupElement&) {},
                [&](const VStackElement& stack) {
                    json["alignment"] = horizontalAlignmentNames.nameOf(stack.alignment);
                    json["spacing"] = optionalNumberJSON(stack.spacing);
                },
                [&](const HStackElement& stack) {
                    json["alignment"] = verticalAlignmentNames.nameOf(stack.alignment);
                    json["spacing"] = optionalNumberJSON(stack.spacing);
                },
                [&](const TextElement& text) {
                    addShownText(json, node, text.content, "text", "textKind");
                },
                [&](const ImageElement& image) { json["systemName"] = image.systemName; },
                [&](const LabelElement& label) {
                    addShownText(json, node, label.title, "title", "titleKind");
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
                    // Starts as an array, so a gradient without colours gives [] and not null. The
                    // colours keep their order.
                    Json colors = Json::array();
                    for (const Color& color : gradient.colors) colors.push_back(colorJSON(color));
                    json["colors"] = std::move(colors);
                    json["startPoint"] = unitPointJSON(gradient.startPoint);
                    json["endPoint"] = unitPointJSON(gradient.endPoint);
                },
                [&](const ColorElement& color) { json["color"] = colorJSON(color.color); },
            },
            node.view.element());
    }

    // Returns {} when nothing is set. The tests below ask whether a modifier is present, not what
    // it holds.
    [[nodiscard]] static Json modifiers(const LayoutNode& node) {
        const Modifiers& m = node.view.modifiers();
        Json json = Json::object();
        if (m.widgetURL) json["widgetURL"] = m.widgetURL->absoluteString();
        // An explicit false is written as false, while an unset flag leaves no key; the two must
        // not be merged.
        if (m.privacySensitive) json["privacySensitive"] = *m.privacySensitive;
        if (m.widgetAccentable) json["widgetAccentable"] = *m.widgetAccentable;
        if (m.containerBackground) {
            // The library reads a braced list as an object when its items are all pairs that begin
            // with a string, and as an array otherwise. Keep that shape when adding entries.
            Json background = {
                {"placement",
                 containerBackgroundPlacementNames.nameOf(m.containerBackground->placement)},
                {"alignment", detail::alignmentName(m.containerBackground->alignment)}};
            // Filled in when the walk reaches the content.
            background["content"] = Json(nullptr);
            json["containerBackground"] = std::move(background);
        }
        if (m.font) {
            Json font = {{"style", textStyleNames.nameOf(m.font->style)}};
            if (m.font->explicitWeight)
                font["weight"] = weightNames.nameOf(*m.font->explicitWeight);
            // A size is written only beside a custom name, as null if none was given. "style" is
            // there for custom fonts too.
            if (m.font->customName) {
                font["custom"] = *m.font->customName;
                font["size"] = optionalNumberJSON(m.font->customSize);
            }
            json["font"] = std::move(font);
        }
        if (m.lineLimit) json["lineLimit"] = *m.lineLimit;
        if (m.minimumScaleFactor) json["minimumScaleFactor"] = *m.minimumScaleFactor;
        if (m.tracking) json["tracking"] = *m.tracking;
        // Appears only as true; there is no false form of this key.
        if (m.monospacedDigit) json["monospacedDigit"] = true;
        if (m.foregroundStyle) json["foregroundStyle"] = colorJSON(*m.foregroundStyle);
        if (m.tint) json["tint"] = colorJSON(*m.tint);
        // Read from the node, not from the view's modifiers like the other entries here.
        if (node.accessibilityLabel) json["accessibilityLabel"] = *node.accessibilityLabel;
        return json;
    }

    bool withLayout_;
    std::vector<Json> open_;  // the nodes entered and not yet left, outermost first
    Json root_;
};

// Turns any exception into an empty string, so neither the walk nor the dump throws to the caller.
// A successful document is never empty, as even a bare node has its braces.
[[nodiscard]] std::string written(const LayoutNode& root, bool withLayout) {
    try {
        JSONWriter writer(withLayout);
        // The root is passed as `Place::root`, which is what makes the last `leave` store the
        // result instead of looking for a parent.
        detail::walkViewTree(root, 0, Place::root, writer);
        // Texts come from tables and snapshots; a stray invalid byte is shown as U+FFFD
        // instead of failing the whole document.
        return std::move(writer).take().dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (...) {
        // Only running out of memory can get here; an empty answer tells the host it failed.
        return {};
    }
}

}  // namespace

std::string viewTreeJSON(const LayoutNode& layout) {
    return written(layout, true);
}

// `resolvedTree` runs while the argument is being made, before the try inside `written` begins, so
// it needs this one to give the same empty answer on failure.
std::string viewTreeJSON(const View& view, const TextResolver& texts) {
    try {
        return written(resolvedTree(view, texts), false);
    } catch (...) {
        return {};
    }
}

}  // namespace ui
