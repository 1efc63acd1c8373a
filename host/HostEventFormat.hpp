#pragma once
// The one place the host's events are worded: each typed event's name, its fields for machines
// (in the order the README's event tables give) and its sentence for people, and the two lines
// they make. Pure functions of the event; text from outside the host (the child's standard
// error, paths) is escaped in the line for people and never breaks the JSON line.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"
#include "host/HostEvent.hpp"

namespace host {

[[nodiscard]] std::string_view eventName(const HostEventBody& body);
/// A JSON object; its members follow "event", "clock" and "real" in the line.
[[nodiscard]] nlohmann::ordered_json eventFields(const HostEventBody& body);
/// A short sentence for people ("request 3 sent (policy)"), not yet escaped.
[[nodiscard]] std::string eventSentence(const HostEventBody& body);

/// {"event":...,"clock":...,"real":...,<fields>}, without the newline.
[[nodiscard]] std::string eventJsonLine(const HostEvent& event);
/// "14:02:00 (real 10:31:02.125) <sentence>", without the newline, escaped.
[[nodiscard]] std::string eventHumanLine(const HostEvent& event);

/// Why a request failed, as the "reason" field names it ("exitStatus", "badAnswer", ...).
[[nodiscard]] std::string failureReason(const events::RequestFailed& failed);
/// The failure in a few words for people ("exited with status 2: <last line of stderr>").
[[nodiscard]] std::string failureDetail(const events::RequestFailed& failed);

/// `text` with every control character written out, so that it shows as one line and cannot
/// steer a terminal: newline, carriage return and tab as \n, \r, \t; other C0 controls,
/// DEL and the C1 controls (U+0080 to U+009F) as \xNN or \uNNNN; a backslash as \\.
[[nodiscard]] std::string escapeControlCharacters(std::string_view text);

/// A moment in UTC with milliseconds: "2025-12-15T14:00:00.000Z".
[[nodiscard]] std::string isoWithMilliseconds(foundation::Date date);

}  // namespace host
