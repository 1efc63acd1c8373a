/*
 * Visits the event variant for its name, line or request, so that an event type supplies only its
 * own fields and sentence while the two times are added here.
 */
#include "host/events/HostEvent.hpp"

#include <nlohmann/json.hpp>

namespace host {

std::string_view HostEvent::name() const {
    return std::visit([](const auto& event) -> std::string_view { return event.name; }, body);
}

std::string HostEvent::jsonLine() const {
    return std::visit(
        [&](const auto& event) {
            return events::jsonLine(event.name, clock, real, event.fields());
        },
        body);
}

std::string HostEvent::humanLine() const {
    return std::visit(
        [&](const auto& event) { return events::humanLine(clock, real, event.sentence()); }, body);
}

std::optional<int> requestOfEvent(const HostEventBody& body) {
    return std::visit(
        [](const auto& event) -> std::optional<int> {
            // Decided at compile time for each type: an event without a `request` member gives no
            // request instead of a compile error.
            if constexpr (requires { event.request; }) {
                return event.request;
            } else {
                return std::nullopt;
            }
        },
        body);
}

}  // namespace host
