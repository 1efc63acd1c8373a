/*
 * Tells of the snapshot file changing, of a snapshot the extension could not read, and of an entry
 * on show, as JSON objects and as sentences. The objects carry the full data, such as paths and
 * the snapshot itself, while the sentences keep to what a person needs.
 */
#include "host/events/SnapshotEvents.hpp"

#include "contract/AnswerWriter.hpp"
#include "host/events/EventValues.hpp"

namespace host::events {

EventFields FileChanged::fields() const {
    return EventFields{
        {"file", file.string()}, {"change", fileChangeNames.nameOf(change)}, {"folded", folded}};
}

std::string FileChanged::sentence() const {
    // The count is worded only above 1: a single change gives no brackets, and 3 give "(3
    // changes)".
    return "snapshot file " + std::string(fileChangeNames.nameOf(change)) +
           (folded > 1 ? " (" + std::to_string(folded) + " changes)" : "");
}

EventFields SnapshotProblem::fields() const {
    EventFields told{{"request", request}};
    // Held in a variable because items() only refers to the document, which must outlive the loop.
    // Its keys are laid beside "request", not nested.
    const EventFields document = contract::snapshotProblemDocument(problem);
    for (const auto& [key, value] : document.items()) told[key] = value;
    return told;
}

std::string SnapshotProblem::sentence() const {
    return "the widget shows the empty snapshot: " + problem.message;
}

EventFields EntryShown::fields() const {
    EventFields files = EventFields::object();
    // The pairs become keys of one object, so if a key came twice the later file would replace the
    // earlier.
    for (const auto& [key, file] : pictures) files[key] = file.string();
    return EventFields{{"request", request},
                       {"entry", entry},
                       {"date", isoWithMilliseconds(date)},
                       {"until", dateOrNull(until)},
                       // Which report is on show: the snapshot as the extension read it.
                       {"snapshot", snapshot},
                       {"pictures", std::move(files)}};
}

std::string EntryShown::sentence() const {
    return "entry " + std::to_string(entry) + " of request " + std::to_string(request) +
           " on show" + (until ? " until " + timeOfDay(*until) : "");
}

}  // namespace host::events
