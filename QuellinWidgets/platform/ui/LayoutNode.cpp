/*
 * Hands out pointers into the view's own data without copying, so a result must not be kept longer
 * than that view.
 */
#include "QuellinWidgets/platform/ui/LayoutNode.hpp"

namespace ui {

const foundation::URL* LayoutNode::link() const {
    const auto* element = std::get_if<LinkElement>(&view.element());
    return element != nullptr ? &element->destination : nullptr;
}

const foundation::URL* LayoutNode::widgetURL() const {
    const auto& url = view.modifiers().widgetURL;
    return url ? &*url : nullptr;
}

}  // namespace ui
