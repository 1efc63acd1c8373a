/*
 * Passes an event's name and its two written forms on to the formatter, and finds the request
 * number in whichever typed event the body holds.
 */
#include "host/HostEvent.hpp"

#include "host/HostEventFormat.hpp"

namespace host {

std::string_view HostEvent::name() const {
    return eventName(body);
}

std::string HostEvent::jsonLine() const {
    return eventJsonLine(*this);
}

std::string HostEvent::humanLine() const {
    return eventHumanLine(*this);
}

std::optional<int> requestOfEvent(const HostEventBody& body) {
    return std::visit(
        [](const auto& event) -> std::optional<int> {
            // Decided at compile time for each event type, so a new type with a request member is
            // picked up without a change here.
            if constexpr (requires { event.request; }) {
                return event.request;
            } else {
                return std::nullopt;
            }
        },
        body);
}

}  // namespace host
