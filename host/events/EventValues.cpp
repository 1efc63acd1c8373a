/*
 * Formats single values for event fields and sentences, keeping no state between calls.
 */
#include "host/events/EventValues.hpp"

#include <sstream>

namespace host::events {

EventFields budgetCount(const std::optional<int>& count) {
    // Zero is a count too: it is written as 0, and only an absent one as "unlimited".
    return count ? EventFields(*count) : EventFields("unlimited");
}

EventFields dateOrNull(const std::optional<foundation::Date>& date) {
    return date ? EventFields(isoWithMilliseconds(*date)) : EventFields(nullptr);
}

double seconds(std::chrono::milliseconds duration) {
    return static_cast<double>(duration.count()) / 1000;
}

std::string timeOfDay(foundation::Date date) {
    const std::string iso = isoWithMilliseconds(date);
    // "never" has fewer than 19 characters and is returned whole.
    return iso.size() >= 19 ? iso.substr(11, 8) : iso;
}

std::string megabytes(std::uint64_t bytes) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    // Megabytes are decimal: 31457280 bytes is 31.45728, printed as "31.5 MB".
    text << static_cast<double>(bytes) / 1e6 << " MB";
    return text.str();
}

}  // namespace host::events
