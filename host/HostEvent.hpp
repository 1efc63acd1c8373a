#pragma once
// One thing the host did or saw, as it tells it: a name, the clock's time and the real time,
// the fields for machines and a short sentence for people. Written as one JSON line
// ({"event":...,"clock":...,"real":...,<fields>}) or one line of text. A plain value.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "QuellinWidgets/platform/foundation/Date.hpp"

namespace host {

struct HostEvent {
    std::string name;
    foundation::Date clock;
    foundation::Date real;
    /// A JSON object; its members follow "event", "clock" and "real" in the line.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    /// A short sentence for people ("request 3 sent (policy)").
    std::string summary;

    /// The event as one line of JSON, without the newline.
    [[nodiscard]] std::string jsonLine() const;
    /// "14:02:00 (real 10:31:02.125) <summary>", without the newline, with the summary's
    /// control characters escaped (see `escapeControlCharacters`).
    [[nodiscard]] std::string humanLine() const;
};

/// `text` with every control character written out, so that it shows as one line and cannot
/// steer a terminal: newline, carriage return and tab as \n, \r, \t; other C0 controls,
/// DEL and the C1 controls (U+0080 to U+009F) as \xNN or \uNNNN; a backslash as \\.
[[nodiscard]] std::string escapeControlCharacters(std::string_view text);

/// A moment in UTC with milliseconds: "2025-12-15T14:00:00.000Z".
[[nodiscard]] std::string isoWithMilliseconds(foundation::Date date);

}  // namespace host
