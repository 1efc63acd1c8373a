#pragma once
// How one event becomes a line, in one place: the JSON line for machines
// ({"event":...,"clock":...,"real":...,<fields>}) and the line for people ("14:02:00 (real
// 10:31:02.125) <sentence>"), with the escaping each needs. Text from outside the host (the
// child's standard error, paths) never breaks the JSON line and cannot steer a terminal. Pure.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "foundation/Date.hpp"

namespace host::events {

using EventFields = nlohmann::ordered_json;

/// {"event":...,"clock":...,"real":...,<fields>}, without the newline. Text that is not UTF-8
/// is replaced, not refused: a broken extension's standard error still makes a line.
[[nodiscard]] std::string jsonLine(std::string_view name, foundation::Date clock,
                                   foundation::Date real, const EventFields& fields);
/// "14:02:00 (real 10:31:02.125) <sentence>", without the newline, the sentence escaped.
[[nodiscard]] std::string humanLine(foundation::Date clock, foundation::Date real,
                                    std::string_view sentence);

/// `text` with every control character written out, so that it shows as one line and cannot
/// steer a terminal: newline, carriage return and tab as \n, \r, \t; other C0 controls,
/// DEL and the C1 controls (U+0080 to U+009F) as \xNN or \uNNNN; a backslash as \\.
[[nodiscard]] std::string escapeControlCharacters(std::string_view text);

/// A moment in UTC with milliseconds: "2025-12-15T14:00:00.000Z"; "never" for no moment.
[[nodiscard]] std::string isoWithMilliseconds(foundation::Date date);

}  // namespace host::events
