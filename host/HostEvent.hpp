#pragma once
// One thing the host did or saw: what it carries (one of the typed events of `HostEventKinds`),
// the clock's time and the real time. Written as one JSON line
// ({"event":...,"clock":...,"real":...,<fields>}) or one line of text for people, both by
// `HostEventFormat`. A plain value.

#include <string>
#include <string_view>
#include <variant>

#include "foundation/Date.hpp"
#include "host/HostEventKinds.hpp"

namespace host {

struct HostEvent {
    HostEventBody body;
    foundation::Date clock;
    foundation::Date real;

    /// The event's name in its JSON line ("requestSent").
    [[nodiscard]] std::string_view name() const;
    /// The event as one line of JSON, without the newline.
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
