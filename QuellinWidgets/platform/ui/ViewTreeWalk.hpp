#pragma once
// The one walk the tree documents share, and the names both spell alike. Internal to the
// writers of `ViewTreeDocument.hpp`: the JSON writer and the outline writer each visit the
// nodes this walk hands them, in document order, and decide nothing about the tree themselves.

#include <cstddef>
#include <string>
#include <variant>

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"

namespace ui::detail {

/// Where a visited node hangs from its parent.
enum class Place { root, background, child };

/// Visits `node` and everything under it in document order: `visitor.enter(node, depth,
/// place)` for the node, then its container background, then its children; `visitor.leave(
/// place)` after all of them.
template <class Visitor>
void walkViewTree(const LayoutNode& node, std::size_t depth, Place place, Visitor& visitor) {
    visitor.enter(node, depth, place);
    // The background stands under its view's "background:" heading, one level further in.
    for (const LayoutNode& background : node.background)
        walkViewTree(background, depth + 2, Place::background, visitor);
    for (const LayoutNode& child : node.children)
        walkViewTree(child, depth + 1, Place::child, visitor);
    visitor.leave(place);
}

/// True for the elements that show a text: a text, and a label's title.
[[nodiscard]] inline bool showsText(const Element& element) {
    return std::holds_alternative<TextElement>(element) ||
           std::holds_alternative<LabelElement>(element);
}

/// How a text came to be shown: its kind ("localized", "verbatim" or "time") and, for a
/// localized text, the key looked up.
struct TextOrigin {
    const char* kind;
    const std::string* key = nullptr;
};

[[nodiscard]] inline TextOrigin textOrigin(const TextContent& content) {
    if (const auto* key = std::get_if<LocalizedStringKey>(&content))
        return {"localized", &key->key()};
    if (std::holds_alternative<DateText>(content)) return {"time"};
    return {"verbatim"};
}

/// The toolkit's name for a two-dimensional alignment: "center", "topLeading", "bottom"...
[[nodiscard]] inline std::string alignmentName(Alignment alignment) {
    const bool centeredHorizontally = alignment.horizontal == HorizontalAlignment::center;
    const bool centeredVertically = alignment.vertical == VerticalAlignment::center;
    if (centeredHorizontally && centeredVertically) return "center";
    if (centeredVertically)
        return std::string(horizontalAlignmentNames.nameOf(alignment.horizontal));
    std::string name(verticalAlignmentNames.nameOf(alignment.vertical));
    if (!centeredHorizontally) {
        std::string horizontal(horizontalAlignmentNames.nameOf(alignment.horizontal));
        horizontal.front() = static_cast<char>(horizontal.front() - 'a' + 'A');
        name += horizontal;
    }
    return name;
}

}  // namespace ui::detail
