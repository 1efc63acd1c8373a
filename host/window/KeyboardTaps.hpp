#pragma once
// Where a tap from the keyboard or a screen reader lands on a widget picture. Such a tap has no
// pointer position, so each target gets a point of its own: for a link, a point of its frame
// that a click would open that link at; for the widget as a whole, a point that no link covers.
// The window taps there through the same path as a click, so both open the same URL.

#include <optional>
#include <string>
#include <vector>

#include "contract/Answer.hpp"
#include "contract/WidgetFamily.hpp"

namespace host {

/// A link of the picture that the keyboard reaches: its text, the name a screen reader reads
/// for it, its frame in points and where it taps.
struct KeyboardLink {
    std::string label;
    std::string name;
    contract::Frame frame;
    contract::Point point;

    friend bool operator==(const KeyboardLink&, const KeyboardLink&) = default;
};

/// What the keyboard reaches on `picture` of `family`: each link a click could open, in the
/// picture's order, and the point the widget as a whole taps.
struct KeyboardTargets {
    std::vector<KeyboardLink> links;
    contract::Point widgetPoint;
};

/// The targets of `picture`. A link that nested links or the widget's shape hide everywhere
/// is left out, as no click opens it either; when links cover the whole widget, the widget's
/// point is its centre, where a click opens what lies there. A link is named by its text, or,
/// when it shows none (a redacted picture leaves hidden texts out), by its place among the
/// links reached: "Link 2 of 3".
[[nodiscard]] KeyboardTargets keyboardTargets(const contract::AnsweredPicture& picture,
                                              contract::WidgetFamily family);

}  // namespace host
