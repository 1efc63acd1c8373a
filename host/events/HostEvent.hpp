#pragma once
// One thing the host did or saw: which event it is (one of the typed events of the groups
// joined below), the clock's time and the real time. Written as one JSON line or one line of
// text for people (`EventLine`). A plain value.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/Date.hpp"
#include "host/events/EventGroup.hpp"
#include "host/events/ExtensionEvents.hpp"
#include "host/events/HostLifeEvents.hpp"
#include "host/events/OutputEvents.hpp"
#include "host/events/RequestEvents.hpp"
#include "host/events/SnapshotEvents.hpp"
#include "host/events/WidgetCenterEvents.hpp"
#include "host/events/WindowEvents.hpp"

namespace host {

/// Every event the host tells. A new event goes into the group of what it describes.
using HostEventBody =
    events::JoinedEventGroups<events::HostLifeEvents, events::RequestEvents, events::SnapshotEvents,
                              events::ExtensionEvents, events::OutputEvents, events::WindowEvents,
                              events::WidgetCenterEvents>::Variant;

/// The request an event is about, for those that are about one.
[[nodiscard]] std::optional<int> requestOfEvent(const HostEventBody& body);

struct HostEvent {
    HostEventBody body;
    foundation::Date clock;
    foundation::Date real;

    /// The event's name in its JSON line ("requestSent").
    [[nodiscard]] std::string_view name() const;
    /// {"event":...,"clock":...,"real":...,<fields>}, without the newline.
    [[nodiscard]] std::string jsonLine() const;
    /// "14:02:00 (real 10:31:02.125) <sentence>", without the newline, with the sentence's
    /// control characters escaped.
    [[nodiscard]] std::string humanLine() const;

    /// The typed event when it is a `Kind`, else null.
    template <typename Kind>
    [[nodiscard]] const Kind* as() const {
        return std::get_if<Kind>(&body);
    }
};

}  // namespace host
