#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"

namespace widgetkit::detail {

Json entryDocument(const AnyTimelineEntry& entry) {
    if (std::optional<std::string> document = entry.document()) return Json::parse(*document);
    // An entry that cannot be written as JSON still has a date the host can show.
    return Json{{"date", entry.date.timeIntervalSinceReferenceDate}, {"document", nullptr}};
}

}  // namespace widgetkit::detail
