#include "host/HostEvent.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

struct Parts {
    int year;
    unsigned month, day;
    long long hour, minute, second, millisecond;
};

Parts partsOf(foundation::Date date) {
    using namespace std::chrono;
    const auto milliseconds = static_cast<long long>(std::floor(date.timeIntervalSince1970() * 1000 + 0.5));
    const sys_time<std::chrono::milliseconds> moment{std::chrono::milliseconds(milliseconds)};
    const auto day = floor<days>(moment);
    const year_month_day ymd{day};
    const hh_mm_ss time{moment - day};
    return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
            time.hours().count(), time.minutes().count(), time.seconds().count(), time.subseconds().count()};
}

}  // namespace

std::string isoWithMilliseconds(foundation::Date date) {
    if (!std::isfinite(date.timeIntervalSinceReferenceDate)) return "never";
    const Parts p = partsOf(date);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, p.millisecond);
    return text;
}

std::string HostEvent::jsonLine() const {
    nlohmann::ordered_json line{{"event", name}, {"clock", isoWithMilliseconds(clock)}, {"real", isoWithMilliseconds(real)}};
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Replace, not throw, on a text that is not UTF-8 (stderr of a broken extension, a path).
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string HostEvent::humanLine() const {
    const Parts c = partsOf(clock);
    const Parts r = partsOf(real);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02lld:%02lld:%02lld (real %02lld:%02lld:%02lld.%03lld) ", c.hour, c.minute,
                  c.second, r.hour, r.minute, r.second, r.millisecond);
    return stamp + summary;
}

}  // namespace host
