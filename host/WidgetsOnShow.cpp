#include "host/WidgetsOnShow.hpp"

#include <algorithm>

namespace host {

namespace {

template <typename Value>
bool contains(const std::vector<Value>& values, Value value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

std::vector<WidgetOnShow> widgetsOnShow(const HostState& state) {
    std::vector<WidgetOnShow> shown;
    const contract::AnsweredEntry* entry = state.shownEntry();
    if (entry == nullptr) return shown;
    const ShownTimeline& timeline = *state.timeline;
    for (const contract::AnsweredPicture& picture : entry->pictures) {
        // A family or scheme the surface stopped asking for leaves the screen at once, before
        // the next answer replaces the pictures.
        if (!contains(state.settings.families, picture.family) ||
            !contains(state.settings.schemes, picture.scheme))
            continue;
        shown.push_back({timeline.kind, picture.family, picture.scheme, timeline.settings.textSize,
                         timeline.request, *state.entryOnShow, entry->date});
    }
    return shown;
}

}  // namespace host
