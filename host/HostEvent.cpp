#include "host/HostEvent.hpp"

#include <cmath>

#include "QuellinWidgets/platform/foundation/ISO8601.hpp"

namespace host {

std::string isoWithMilliseconds(foundation::Date date) {
    if (!std::isfinite(date.timeIntervalSinceReferenceDate)) return "never";
    return foundation::iso8601String(date, foundation::ISO8601Milliseconds::always);
}

std::string escapeControlCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
            case '\n': escaped += "\\n"; continue;
            case '\r': escaped += "\\r"; continue;
            case '\t': escaped += "\\t"; continue;
            case '\\': escaped += "\\\\"; continue;
            default: break;
        }
        if (byte < 0x20 || byte == 0x7f) {
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
            continue;
        }
        // A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F; terminals act on it as on ESC [.
        if (byte == 0xc2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9f) {
                escaped += "\\u00";
                escaped += kHex[next >> 4];
                escaped += kHex[next & 0xf];
                ++i;
                continue;
            }
        }
        escaped += static_cast<char>(byte);
    }
    return escaped;
}

std::string HostEvent::jsonLine() const {
    nlohmann::ordered_json line{{"event", name}, {"clock", isoWithMilliseconds(clock)}, {"real", isoWithMilliseconds(real)}};
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Replace, not throw, on a text that is not UTF-8 (stderr of a broken extension, a path).
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string HostEvent::humanLine() const {
    // The time of day of "YYYY-MM-DDTHH:MM:SS.mmmZ": the clock's to the second, the real one's
    // to the millisecond.
    const auto timeOfDay = [](foundation::Date date, std::size_t length) {
        constexpr std::size_t kTimeOfDay = 11;
        const std::string text = isoWithMilliseconds(date);
        return text.size() > kTimeOfDay ? text.substr(kTimeOfDay, length) : text;
    };
    // The summary carries text from outside the host (the child's standard error, paths), which
    // must not move the cursor or recolour the terminal it is shown on.
    return timeOfDay(clock, 8) + " (real " + timeOfDay(real, 12) + ") " + escapeControlCharacters(summary);
}

}  // namespace host
