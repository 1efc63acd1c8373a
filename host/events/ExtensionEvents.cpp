/*
 * Describes a change to the extension's files twice, as JSON fields and as a sentence, from the
 * same set of names.
 */
#include "host/events/ExtensionEvents.hpp"

#include <nlohmann/json.hpp>

namespace host::events {

EventFields ExtensionChanged::fields() const {
    EventFields names = EventFields::array();
    for (const std::string& file : files) names.push_back(file);
    return EventFields{{"folder", folder.string()},
                       {"files", std::move(names)},
                       {"change", fileChangeNames.nameOf(change)},
                       {"changes", changes}};
}

std::string ExtensionChanged::sentence() const {
    std::string named;
    // The set iterates in sorted order, so b and a give "a, b"; the separator is left out while
    // `named` is empty.
    for (const std::string& file : files) named += (named.empty() ? "" : ", ") + file;
    return "the extension was rebuilt (" + named + " " +
           std::string(fileChangeNames.nameOf(change)) + "): asking it again";
}

}  // namespace host::events
