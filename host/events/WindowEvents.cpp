/*
 * Tells what happens in the desktop window, as JSON objects and as sentences. Families, schemes
 * and outcomes go out by name from shared tables, not as numbers, so the order of an enum can
 * change without changing the output. The colour scheme's state has no event name of its own: it
 * is told within the start of a window and as the whole body of the ColorScheme event.
 */
#include "host/events/WindowEvents.hpp"

#include "foundation/CountedText.hpp"
#include "host/events/EventValues.hpp"

namespace host::events {

EventFields ColorSchemeState::fields() const {
    return EventFields{{"source", colorSchemeSourceNames.nameOf(source)},
                       {"preference", colorSchemePreferenceNames.nameOf(preference)},
                       {"desktopScheme", contract::colorSchemeNames.nameOf(desktopScheme)},
                       {"choice", schemeChoiceNames.nameOf(choice)},
                       {"scheme", contract::colorSchemeNames.nameOf(scheme)}};
}

EventFields Tap::fields() const {
    return EventFields{{"family", contract::widgetFamilyNames.nameOf(family)},
                       {"scheme", contract::colorSchemeNames.nameOf(scheme)},
                       {"at", EventFields::array({at.x, at.y})},
                       {"entry", entry},
                       {"url", orNull(url)}};
}

std::string Tap::sentence() const {
    return "tap on " + std::string(contract::widgetFamilyNames.nameOf(family)) + ": " +
           (url ? "opens " + *url : "opens nothing");
}

// The state's keys stand at the top level here, while a window's start nests the same object under
// "colorScheme".
EventFields ColorScheme::fields() const {
    return state.fields();
}

// Names the desktop's preference and the scheme on show separately, because the menu's choice can
// make them differ; the choice itself is told only in the object.
std::string ColorScheme::sentence() const {
    return "the desktop prefers " +
           std::string(colorSchemePreferenceNames.nameOf(state.preference)) + " (" +
           std::string(colorSchemeSourceNames.nameOf(state.source)) + "); showing " +
           std::string(contract::colorSchemeNames.nameOf(state.scheme));
}

EventFields WindowLayout::fields() const {
    EventFields placed = EventFields::object();
    // Each family's name becomes a key, so a family listed twice would keep only its last frame,
    // while sentence() counts every element of frames.
    for (const auto& [family, frame] : frames) {
        placed[std::string(contract::widgetFamilyNames.nameOf(family))] = EventFields{
            {"x", frame.x}, {"y", frame.y}, {"width", frame.width}, {"height", frame.height}};
    }
    return EventFields{{"scale", scale}, {"frames", std::move(placed)}};
}

std::string WindowLayout::sentence() const {
    return "window laid out: " + foundation::counted(frames.size(), "widget", "widgets") +
           " at scale " + std::to_string(scale);
}

EventFields WindowDrawn::fields() const {
    return EventFields{{"request", request},
                       {"entry", entry},
                       {"scheme", contract::colorSchemeNames.nameOf(scheme)},
                       {"families", namesIn(contract::widgetFamilyNames, families)}};
}

// The families painted are left out here and told only in the object.
std::string WindowDrawn::sentence() const {
    return "window shows entry " + std::to_string(entry) + " of request " +
           std::to_string(request) + " (" + std::string(contract::colorSchemeNames.nameOf(scheme)) +
           ")";
}

EventFields LinkOpened::fields() const {
    EventFields told{
        {"url", url}, {"outcome", linkOutcomeNames.nameOf(outcome)}, {"handler", orNull(handler)}};
    // "error" is there only when something went wrong, unlike "handler", whose key is always
    // present.
    if (error) told["error"] = *error;
    return told;
}

// The description serves the sentence alone; the object gives url, outcome and handler instead.
std::string LinkOpened::sentence() const {
    return "link " + description;
}

}  // namespace host::events
