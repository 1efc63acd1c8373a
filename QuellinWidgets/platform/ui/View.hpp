#pragma once
// The view tree: immutable values. A `View` is one element (a stack, a text, a symbol image...)
// with its children and the modifiers set on it; copying a view shares its nodes, and every
// modifier returns a new view, leaving the old one as it was. When the same modifier is set
// twice on one view the first (innermost) setting holds, as in the toolkit.
//
// Inheritance: the `InheritedModifiers` set on a view (font, line limit, minimum scale factor,
// tracking, tabular digits, foreground style, tint) hold for every view inside it that does not
// set its own, and so do its privacy and accent markings; layout resolves them once per node
// (`LayoutNode::style`).

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuellinWidgets/platform/ui/Color.hpp"
#include "QuellinWidgets/platform/ui/Font.hpp"
#include "QuellinWidgets/platform/ui/Geometry.hpp"
#include "QuellinWidgets/platform/ui/InheritedModifiers.hpp"
#include "QuellinWidgets/platform/ui/LocalizedStringKey.hpp"
#include "foundation/Date.hpp"
#include "foundation/URL.hpp"

namespace ui {

class View;

// ---- Elements ------------------------------------------------------------------------------

struct GroupElement {};
struct VStackElement {
    HorizontalAlignment alignment = HorizontalAlignment::center;
    std::optional<double> spacing;  ///< absent: the toolkit's default spacing
};
struct HStackElement {
    VerticalAlignment alignment = VerticalAlignment::center;
    std::optional<double> spacing;  ///< absent: the toolkit's default spacing
};

/// What a text shows: a localizable key, a verbatim string, or a date as a time of day.
struct Verbatim {
    std::string text;
};
enum class DateStyle { time };
struct DateText {
    foundation::Date date;
    DateStyle style = DateStyle::time;
};
using TextContent = std::variant<LocalizedStringKey, Verbatim, DateText>;

struct TextElement {
    TextContent content;
};
struct ImageElement {
    std::string systemName;
};
struct LabelElement {
    TextContent title;  ///< a localizable key or a verbatim text
    std::string systemImage;
};
struct SpacerElement {
    std::optional<double> minLength;  ///< absent: the toolkit's default minimum
};
struct ProgressViewElement {
    double value = 0;
    double total = 1;
};
struct LinkElement {
    foundation::URL destination;
};
struct LinearGradientElement {
    std::vector<Color> colors;
    UnitPoint startPoint;
    UnitPoint endPoint;
};
struct ColorElement {
    Color color;
};

using Element = std::variant<GroupElement, VStackElement, HStackElement, TextElement, ImageElement,
                             LabelElement, SpacerElement, ProgressViewElement, LinkElement,
                             LinearGradientElement, ColorElement>;

/// The element's type name as the toolkit spells it: "VStack", "Text", "Color"...
[[nodiscard]] const char* elementTypeName(const Element& element);

// ---- Modifiers -----------------------------------------------------------------------------

enum class ContainerBackgroundPlacement { widget };

inline constexpr foundation::NameTable<ContainerBackgroundPlacement, 1>
    containerBackgroundPlacementNames{{
        {ContainerBackgroundPlacement::widget, "widget"},
    }};

struct ContainerBackground {
    ContainerBackgroundPlacement placement = ContainerBackgroundPlacement::widget;
    Alignment alignment;
    std::shared_ptr<const View> content;
};

/// Everything set on one view: the modifiers that the views inside inherit, then those that
/// hold for this view alone (privacy and the accent group hold inside as well, as markings).
/// Absent means "not set here".
struct Modifiers : InheritedModifiers {
    std::optional<LocalizedStringKey> accessibilityLabel;
    std::optional<bool> privacySensitive;
    std::optional<bool> widgetAccentable;
    std::optional<foundation::URL> widgetURL;
    std::optional<ContainerBackground> containerBackground;
};

// ---- The view value ------------------------------------------------------------------------

class View {
  public:
    /// An empty group: what a node that was never given a view holds.
    View();
    View(Element element, std::vector<View> children = {});

    [[nodiscard]] const Element& element() const { return node_->element; }
    [[nodiscard]] const std::vector<View>& children() const { return node_->children; }
    [[nodiscard]] const Modifiers& modifiers() const { return node_->modifiers; }

    [[nodiscard]] View font(Font font) const;
    [[nodiscard]] View lineLimit(int lines) const;
    [[nodiscard]] View minimumScaleFactor(double factor) const;
    [[nodiscard]] View tracking(double points) const;
    [[nodiscard]] View monospacedDigit() const;
    [[nodiscard]] View foregroundStyle(Color color) const;
    [[nodiscard]] View tint(Color color) const;
    [[nodiscard]] View accessibilityLabel(LocalizedStringKey label) const;
    [[nodiscard]] View privacySensitive(bool sensitive = true) const;
    [[nodiscard]] View widgetAccentable(bool accentable = true) const;
    [[nodiscard]] View widgetURL(foundation::URL url) const;
    [[nodiscard]] View containerBackground(ContainerBackgroundPlacement placement,
                                           Alignment alignment, View content) const;

  private:
    struct Node {
        Element element;
        std::vector<View> children;
        Modifiers modifiers;
    };
    template <class Setter>
    [[nodiscard]] View modified(Setter&& set) const;

    std::shared_ptr<const Node> node_;
};

/// The children of a container as written: a view, an optional view that may be absent (it
/// then takes no place and adds no spacing), or a list of views spliced in place.
class Children {
  public:
    struct Slot {
        Slot(View view) : views{std::move(view)} {}  // NOLINT: a view is a slot
        Slot(std::optional<View> view) {             // NOLINT: so is an optional one
            if (view) views.push_back(std::move(*view));
        }
        Slot(std::vector<View> list) : views(std::move(list)) {}  // NOLINT: and a list
        std::vector<View> views;
    };
    Children(std::initializer_list<Slot> slots);
    [[nodiscard]] std::vector<View> take() && { return std::move(views_); }

  private:
    std::vector<View> views_;
};

// ---- Element builders ----------------------------------------------------------------------

[[nodiscard]] View Group(Children children);
[[nodiscard]] View VStack(HorizontalAlignment alignment, std::optional<double> spacing,
                          Children children);
[[nodiscard]] View HStack(VerticalAlignment alignment, std::optional<double> spacing,
                          Children children);
/// A localizable text: the key is looked up in the bundle's string table.
[[nodiscard]] View Text(LocalizedStringKey key);
/// A verbatim text: shown exactly, never looked up.
[[nodiscard]] View Text(Verbatim text);
/// A date shown in the given style; `DateStyle::time` is the time of day.
[[nodiscard]] View Text(foundation::Date date, DateStyle style);
[[nodiscard]] View Image(std::string systemName);
[[nodiscard]] View Label(LocalizedStringKey title, std::string systemImage);
/// A label whose title is shown exactly, never looked up.
[[nodiscard]] View Label(Verbatim title, std::string systemImage);
[[nodiscard]] View Spacer(std::optional<double> minLength = std::nullopt);
[[nodiscard]] View ProgressView(double value, double total);
[[nodiscard]] View Link(foundation::URL destination, View label);
[[nodiscard]] View LinearGradient(std::vector<Color> colors, UnitPoint startPoint,
                                  UnitPoint endPoint);
/// A colour as a view that fills the room it is given.
[[nodiscard]] View ColorView(Color color);

}  // namespace ui
