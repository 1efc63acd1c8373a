/*
 * Remembers a step as request number plus entry index and checks both against the host's state on
 * each query, so a step from an earlier timeline lapses without being cleared.
 */
#include "host/window/EntryStepping.hpp"

namespace host {

const EntryStepping::Stepped* EntryStepping::steppedIn(const HostState& state) const {
    if (!stepped_ || !state.timeline || state.timeline->request != stepped_->request ||
        stepped_->entry >= state.timeline->entries.size()) {
        return nullptr;
    }
    return &*stepped_;
}

std::optional<std::size_t> EntryStepping::shownEntry(const HostState& state) const {
    if (const Stepped* stepped = steppedIn(state)) return stepped->entry;
    return state.entryOnShow;
}

bool EntryStepping::isStepping(const HostState& state) const {
    return steppedIn(state) != nullptr;
}

bool EntryStepping::canStep(const HostState& state, Direction direction) const {
    const std::optional<std::size_t> shown = shownEntry(state);
    if (!shown || !state.timeline) return false;
    // Adding to the index, not subtracting from the unsigned size, avoids wrapping when there are
    // no entries; of 3 entries, index 2 has no next, as 3 < 3 fails.
    return direction == Direction::previous ? *shown > 0
                                            : *shown + 1 < state.timeline->entries.size();
}

void EntryStepping::step(const HostState& state, Direction direction) {
    if (!canStep(state, direction)) return;
    const std::size_t shown = *shownEntry(state);
    // Stepping back onto the clock's entry still counts as stepping, until `backToClock`.
    stepped_ =
        Stepped{state.timeline->request, direction == Direction::previous ? shown - 1 : shown + 1};
}

}  // namespace host
