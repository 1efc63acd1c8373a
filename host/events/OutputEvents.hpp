#pragma once
// Where the host's output goes wrong: a picture that could not be put in place or shown, and
// event lines the reader of standard output was too far behind to be given.

#include <filesystem>
#include <map>
#include <string>

#include "host/events/EventGroup.hpp"

namespace host::events {

struct OutputFailed {
    static constexpr std::string_view name = "outputFailed";
    /// Putting a picture in `--out`, or showing it in the window.
    enum class Step { puttingInPlace, showing };
    Step step = Step::puttingInPlace;
    std::filesystem::path file;
    std::string error;

    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

struct EventsDropped {
    static constexpr std::string_view name = "eventsDropped";
    /// How many of each event name were not told.
    std::map<std::string, int> byName;

    [[nodiscard]] int count() const;
    [[nodiscard]] EventFields fields() const;
    [[nodiscard]] std::string sentence() const;
};

using OutputEvents = EventGroup<OutputFailed, EventsDropped>;

}  // namespace host::events
