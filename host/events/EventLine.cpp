/*
 * Turns an event's name, its two times and its fields or sentence into a single line. jsonLine
 * leaves the escaping to the JSON library, while humanLine sends its sentence through
 * escapeControlCharacters. Both write times with isoWithMilliseconds, and humanLine cuts the time
 * of day out by position, so it depends on that exact layout.
 */
#include "host/events/EventLine.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/HexDigits.hpp"
#include "foundation/ISO8601.hpp"

namespace host::events {

std::string isoWithMilliseconds(foundation::Date date) {
    // An infinite or NaN date has no calendar form, so it is caught before formatting.
    if (!std::isfinite(date.timeIntervalSinceReferenceDate)) return "never";
    return foundation::iso8601String(date, foundation::ISO8601Milliseconds::always);
}

std::string jsonLine(std::string_view name, foundation::Date clock, foundation::Date real,
                     const EventFields& fields) {
    EventFields line{{"event", name},
                     {"clock", isoWithMilliseconds(clock)},
                     {"real", isoWithMilliseconds(real)}};
    // A field named event, clock or real would replace the value set above; other keys follow in
    // the order they were added.
    for (const auto& [key, value] : fields.items()) line[key] = value;
    return line.dump(-1, ' ', false, EventFields::error_handler_t::replace);
}

std::string humanLine(foundation::Date clock, foundation::Date real, std::string_view sentence) {
    // The time of day of "YYYY-MM-DDTHH:MM:SS.mmmZ": the clock's to the second, the real one's
    // to the millisecond.
    const auto timeOfDayOf = [](foundation::Date date, std::size_t length) {
        constexpr std::size_t kTimeOfDay = 11;
        const std::string text = isoWithMilliseconds(date);
        // Position 11 is just after the T: "2025-12-15T14:02:00.125Z" gives "14:02:00" for length
        // 8 and "14:02:00.125" for 12. "never" is shorter and stays whole.
        return text.size() > kTimeOfDay ? text.substr(kTimeOfDay, length) : text;
    };
    return timeOfDayOf(clock, 8) + " (real " + timeOfDayOf(real, 12) + ") " +
           escapeControlCharacters(sentence);
}

std::string escapeControlCharacters(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
            case '\n':
                escaped += "\\n";
                continue;
            case '\r':
                escaped += "\\r";
                continue;
            case '\t':
                escaped += "\\t";
                continue;
            // Doubling the backslash keeps a real newline distinct from a backslash and an n
            // already in the text.
            case '\\':
                escaped += "\\\\";
                continue;
            default:
                break;
        }
        if (byte < 0x20 || byte == 0x7f) {
            escaped += "\\x";
            escaped += foundation::lowercaseHexDigit(byte >> 4);
            escaped += foundation::lowercaseHexDigit(byte);
            continue;
        }
        // A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F; terminals act on it as on ESC [.
        if (byte == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                escaped += "\\u00";
                escaped += foundation::lowercaseHexDigit(next >> 4);
                escaped += foundation::lowercaseHexDigit(next);
                ++i;
                continue;
            }
        }
        escaped += static_cast<char>(byte);
    }
    return escaped;
}

}  // namespace host::events
