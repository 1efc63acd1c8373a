#pragma once
// Describes a resolved view tree for people and machines: a JSON document of nodes (type,
// children, modifiers and the element's own fields, with texts as shown) and an indented
// outline. Both are writers over one walk of the tree's nodes (`ViewTreeWalk.hpp`) and read
// what the nodes carry; a laid-out tree adds each node's frame and what fitting made of its
// text. Pure functions of their arguments.

#include <string>

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"

namespace ui {

/// The laid-out tree as a compact JSON object per node:
/// {"type", "children": [...], "modifiers": {...}, and per type "text"/"textKind"/"key",
/// "systemName", "title"/"key"/"systemImage", "url", "value"/"total", colours as
/// {"red","green","blue","opacity"}}. "modifiers" holds only what is set on the node. Each
/// node also has its "frame" {"x","y","width","height"} and a text or label its "drawnText",
/// "scale" and "pointSize" (as drawn), and "missingGlyphs" (how many characters no font could
/// draw) when there are any. Empty only when memory runs out.
[[nodiscard]] std::string viewTreeJSON(const LayoutNode& layout);
/// The same document of `view` resolved in `texts`' environment but not laid out: no frames
/// and nothing drawn.
[[nodiscard]] std::string viewTreeJSON(const View& view, const TextResolver& texts);

/// The laid-out tree as indented text, two spaces per level, one element per line with its
/// modifiers after it and its frame "@ (x, y, w×h)" to a tenth of a point and a text's drawn
/// point size "pt=". A container background is an indented "background:" block above the
/// children.
[[nodiscard]] std::string viewTreeOutline(const LayoutNode& layout);
/// The same outline of `view` resolved in `texts`' environment but not laid out: no frames.
[[nodiscard]] std::string viewTreeOutline(const View& view, const TextResolver& texts);

}  // namespace ui
