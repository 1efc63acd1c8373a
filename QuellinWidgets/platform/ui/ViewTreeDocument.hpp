#pragma once
// Renders a view tree for people and machines: a JSON document of nodes (type, children,
// modifiers and the element's own fields, with texts as shown) and an indented outline.
// Pure functions of their arguments; texts are resolved through the caller's resolver.

#include <string>

#include "QuellinWidgets/platform/ui/LayoutNode.hpp"
#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"

namespace ui {

/// The node of `view` as a compact JSON object:
/// {"type", "children": [...], "modifiers": {...}, and per type "text"/"textKind"/"key",
/// "systemName", "title"/"key"/"systemImage", "url", "value"/"total", colours as
/// {"red","green","blue","opacity"}}. "modifiers" holds only what is set on the node.
/// With `layout` (a tree parallel to the view's), each node also gets its "frame" {"x","y",
/// "width","height"} and a text or label its "drawnText", "scale" and "pointSize" (as drawn), and
/// "missingGlyphs" (how many characters no font could draw) when there are any. Empty only when
/// memory runs out.
[[nodiscard]] std::string viewTreeJSON(const View& view, const TextResolver& texts,
                                       const LayoutNode* layout = nullptr);

/// The same tree as indented text, two spaces per level, one element per line with its
/// modifiers after it and, with `layout`, its frame "@ (x, y, w×h)" to a tenth of a point
/// and a text's drawn point size "pt=".
/// A container background is an indented "background:" block above the children.
[[nodiscard]] std::string viewTreeOutline(const View& view, const TextResolver& texts,
                                          const LayoutNode* layout = nullptr);

}  // namespace ui
