#pragma once
// Which entry of the timeline on show the window shows: the one the host's clock has reached,
// or one the user stepped to with previous and next, whatever its date, as the platform's
// timeline previews let a developer look ahead and back. Stepping belongs to one timeline: a new
// answer shows the clock's entry again. A plain value; pure functions of the host's state.

#include <cstddef>
#include <optional>

#include "host/HostState.hpp"

namespace host {

class EntryStepping {
  public:
    enum class Direction { previous, next };

    /// The entry to show now; nothing before the first timeline.
    [[nodiscard]] std::optional<std::size_t> shownEntry(const HostState& state) const;
    /// True while an entry the user stepped to is shown instead of the clock's.
    [[nodiscard]] bool isStepping(const HostState& state) const;
    /// True when there is an entry in `direction` from the one shown.
    [[nodiscard]] bool canStep(const HostState& state, Direction direction) const;

    /// Shows the entry before or after the one shown; nothing happens at either end.
    void step(const HostState& state, Direction direction);
    /// Shows the clock's entry again.
    void backToClock() { stepped_.reset(); }

  private:
    struct Stepped {
        /// The request whose timeline was stepped through.
        int request = 0;
        std::size_t entry = 0;
    };
    std::optional<Stepped> stepped_;

    [[nodiscard]] const Stepped* steppedIn(const HostState& state) const;
};

}  // namespace host
