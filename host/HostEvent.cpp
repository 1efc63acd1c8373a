#include "host/HostEvent.hpp"

#include <cmath>

#include "QuellinWidgets/platform/foundation/ISO8601.hpp"

namespace host {

std::string isoWithMilliseconds(foundation::Date date) {
    if (!std::isfinite(date.timeIntervalSinceReferenceDate)) return "never";
    return foundation::iso8601String(date, foundation::ISO8601Milliseconds::always);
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
    return timeOfDay(clock, 8) + " (real " + timeOfDay(real, 12) + ") " + summary;
}

}  // namespace host
