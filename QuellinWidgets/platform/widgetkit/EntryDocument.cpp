#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"

namespace widgetkit::detail {

Json entryDocument(const AnyTimelineEntry& entry) {
    if (std::optional<std::string> document = entry.document()) return Json::parse(*document);
    // An entry that cannot be written as JSON still has a date the host can show.
    return Json{{"date", entry.date.timeIntervalSinceReferenceDate}, {"document", nullptr}};
}

Json reloadPolicyDocument(const TimelineReloadPolicy& policy) {
    switch (policy.kind()) {
        case TimelineReloadPolicy::Kind::after:
            return policy.date().timeIntervalSinceReferenceDate;
        case TimelineReloadPolicy::Kind::atEnd:
            return "atEnd";
        case TimelineReloadPolicy::Kind::never:
            return "never";
    }
    return nullptr;
}

}  // namespace widgetkit::detail
