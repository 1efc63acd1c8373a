/*
 * Words two kinds of trouble with the host's output, each as a JSON object and as a sentence.
 */
#include "host/events/OutputEvents.hpp"

#include <nlohmann/json.hpp>

#include "foundation/CountedText.hpp"

namespace host::events {

EventFields OutputFailed::fields() const {
    return EventFields{{"file", file.string()}, {"error", error}};
}

std::string OutputFailed::sentence() const {
    if (step == Step::showing) return "cannot show " + file.string() + ": " + error;
    return "cannot put " + file.string() + " in place: " + error;
}

// Summed from byName on each call, so the total cannot drift from the counts by name: 2 of one
// event and 3 of another give 5.
int EventsDropped::count() const {
    int total = 0;
    for (const auto& [eventName, times] : byName) total += times;
    return total;
}

EventFields EventsDropped::fields() const {
    // Made an object at once, so that an empty map is told as {} and not as null.
    EventFields counted = EventFields::object();
    for (const auto& [eventName, times] : byName) counted[eventName] = times;
    return EventFields{{"count", count()}, {"events", std::move(counted)}};
}

std::string EventsDropped::sentence() const {
    return foundation::counted(count(), "event", "events") +
           " not told: the reader of standard output fell behind";
}

}  // namespace host::events
