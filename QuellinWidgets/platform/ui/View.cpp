/*
 * Builds the immutable nodes behind `View` and the functions that wrap elements in them. A builder
 * moves its arguments into one element and hands it, with any children, to the `View` constructor,
 * which allocates a shared node. A modifier goes through `modified`, which copies the node,
 * changes the copy and returns a view on it, so views that share the old node see no change. Since
 * nodes are const once made, copying a view costs one reference count.
 */
#include "QuellinWidgets/platform/ui/View.hpp"

#include <type_traits>
#include <utility>

#include "foundation/Overloaded.hpp"

namespace ui {

// There is no catch-all case, so an element type added to the variant does not compile until it is
// named here. The names are literals, so the returned pointer stays valid for the whole run.
const char* elementTypeName(const Element& element) {
    return std::visit(foundation::Overloaded{
                          [](const GroupElement&) { return "Group"; },
                          [](const VStackElement&) { return "VStack"; },
                          [](const HStackElement&) { return "HStack"; },
                          [](const TextElement&) { return "Text"; },
                          [](const ImageElement&) { return "Image"; },
                          [](const LabelElement&) { return "Label"; },
                          [](const SpacerElement&) { return "Spacer"; },
                          [](const ProgressViewElement&) { return "ProgressView"; },
                          [](const LinkElement&) { return "Link"; },
                          [](const LinearGradientElement&) { return "LinearGradient"; },
                          [](const ColorElement&) { return "Color"; },
                      },
                      element);
}

// The accessors read through `node_` without a check, so even a default view needs a node. A
// moved-from view has none and must be given a new value before it is read.
View::View() {
    // Shared by every default view, so that making one allocates nothing.
    static const std::shared_ptr<const Node> empty =
        std::make_shared<const Node>(Node{GroupElement{}, {}, {}});
    node_ = empty;
}

View::View(Element element, std::vector<View> children)
    : node_(std::make_shared<const Node>(Node{std::move(element), std::move(children), {}})) {}

// The copy is shallow below the top: children are views, so their subtrees stay shared, and the
// cost grows with the number of direct children and not with the size of the tree.
template <class Setter>
View View::modified(Setter&& set) const {
    Node copy = *node_;
    set(copy.modifiers);
    View result = *this;
    result.node_ = std::make_shared<const Node>(std::move(copy));
    return result;
}

// The innermost setting of a modifier holds, so an outer call never overrides one that is
// already there: `Text(...).font(a).font(b)` keeps `a`, as in the toolkit.
#define QUELLIN_SET_ONCE(field, value) \
    modified([&](Modifiers& m) {       \
        if (!m.field) m.field = value; \
    })

View View::font(Font f) const {
    return QUELLIN_SET_ONCE(font, std::move(f));
}
View View::lineLimit(int lines) const {
    return QUELLIN_SET_ONCE(lineLimit, lines);
}
View View::minimumScaleFactor(double factor) const {
    return QUELLIN_SET_ONCE(minimumScaleFactor, factor);
}
View View::tracking(double points) const {
    return QUELLIN_SET_ONCE(tracking, points);
}
View View::monospacedDigit() const {
    // Needs no guard against an earlier setting: the one value it can set is true, so a second
    // call changes nothing.
    return modified([](Modifiers& m) { m.monospacedDigit = true; });
}
View View::foregroundStyle(Color color) const {
    return QUELLIN_SET_ONCE(foregroundStyle, color);
}
View View::tint(Color color) const {
    return QUELLIN_SET_ONCE(tint, color);
}
View View::accessibilityLabel(LocalizedStringKey label) const {
    return QUELLIN_SET_ONCE(accessibilityLabel, std::move(label));
}
View View::privacySensitive(bool sensitive) const {
    return QUELLIN_SET_ONCE(privacySensitive, sensitive);
}
View View::widgetAccentable(bool accentable) const {
    return QUELLIN_SET_ONCE(widgetAccentable, accentable);
}
View View::widgetURL(foundation::URL url) const {
    return QUELLIN_SET_ONCE(widgetURL, std::move(url));
}
View View::containerBackground(ContainerBackgroundPlacement placement, Alignment alignment,
                               View content) const {
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments. The value is evaluated only when the field is still empty, so a second background
    // is dropped without allocating a view for its content.
    return QUELLIN_SET_ONCE(
        containerBackground,
        (ContainerBackground{placement, alignment,
                             std::make_shared<const View>(std::move(content))}));
}

#undef QUELLIN_SET_ONCE

Children::Children(std::initializer_list<Slot> slots) {
    // Elements of an initializer list are const, so the views are copied and not moved, at one
    // reference count apiece. A slot made from an absent view is empty: {a, absent, [b, c]} gives
    // a, b, c.
    for (const Slot& slot : slots) {
        views_.insert(views_.end(), slot.views.begin(), slot.views.end());
    }
}

View Group(Children children) {
    return View(GroupElement{}, std::move(children).take());
}

View VStack(HorizontalAlignment alignment, std::optional<double> spacing, Children children) {
    return View(VStackElement{alignment, spacing}, std::move(children).take());
}

View HStack(VerticalAlignment alignment, std::optional<double> spacing, Children children) {
    return View(HStackElement{alignment, spacing}, std::move(children).take());
}

View Text(LocalizedStringKey key) {
    return View(TextElement{TextContent{std::move(key)}});
}
View Text(Verbatim text) {
    return View(TextElement{TextContent{std::move(text)}});
}
View Text(foundation::Date date, DateStyle style) {
    return View(TextElement{TextContent{DateText{date, style}}});
}
View Image(std::string systemName) {
    return View(ImageElement{std::move(systemName)});
}
View Label(LocalizedStringKey title, std::string systemImage) {
    return View(LabelElement{TextContent{std::move(title)}, std::move(systemImage)});
}
View Label(Verbatim title, std::string systemImage) {
    return View(LabelElement{TextContent{std::move(title)}, std::move(systemImage)});
}
View Spacer(std::optional<double> minLength) {
    return View(SpacerElement{minLength});
}
View ProgressView(double value, double total) {
    return View(ProgressViewElement{value, total});
}
View Link(foundation::URL destination, View label) {
    // The label is stored as the link's single child, so a walk over the tree reaches it like the
    // child of a stack.
    return View(LinkElement{std::move(destination)}, {std::move(label)});
}
View LinearGradient(std::vector<Color> colors, UnitPoint startPoint, UnitPoint endPoint) {
    return View(LinearGradientElement{std::move(colors), startPoint, endPoint});
}
View ColorView(Color color) {
    return View(ColorElement{color});
}

}  // namespace ui
