/*
 * Puts the host's start and its end into two forms, a JSON object for programs and a sentence for
 * people. Both are built afresh from the event struct and change nothing in it, so either can be
 * asked for first or alone. The object of a start keeps a missing snapshot file as null, where the
 * sentence says what its absence means. Two structs share the event name "stop", and the "reason"
 * field tells them apart.
 */
#include "host/events/HostLifeEvents.hpp"

#include "foundation/NumberText.hpp"
#include "foundation/Overloaded.hpp"
#include "host/events/EventValues.hpp"

namespace host::events {

using foundation::Overloaded;

EventFields Start::fields() const {
    // Both arms of the snapshotFile choice are wrapped in EventFields, because a conditional
    // expression needs one type for the path's text and for null.
    EventFields told{
        {"extension", extension.string()},
        {"appGroup", orNull(appGroup)},
        {"snapshotFile", snapshotFile ? EventFields(snapshotFile->string()) : EventFields(nullptr)},
        {"clockSpeed", clockSpeed},
        {"budget", budgetCount(budget)},
        {"memoryLimitBytes", memoryLimitBytes},
        {"timeLimitSeconds", seconds(timeLimit)},
        {"sandbox", sandbox::sandboxKindNames.nameOf(sandbox)},
        {"landlockABI", orNull(landlockABI)},
        {"families", namesIn(contract::widgetFamilyNames, pictures.families)},
        {"schemes", namesIn(contract::colorSchemeNames, pictures.schemes)},
        {"scale", pictures.scale},
        {"renderingMode", nameOrNull(contract::renderingModeNames, pictures.renderingMode)},
        {"redacted", pictures.redacted}};
    // Only a window sets "surface"; a headless start is known by its "out" folder, and a surface
    // that was never set adds no key.
    std::visit(
        Overloaded{[](std::monostate) {},
                   [&](const HeadlessStart& headless) { told["out"] = headless.out.string(); },
                   [&](const WindowStart& window) {
                       told["surface"] = "window";
                       told["monitorScale"] = window.monitorScale;
                       told["colorScheme"] = window.colorScheme.fields();
                   }},
        surface);
    return told;
}

std::string Start::sentence() const {
    std::string told = "host started: " + extension.string();
    // In real time the sentence leaves out clockStart and clockSpeed, though the object tells the
    // speed either way.
    told += realTime ? ", real time"
                     : ", time-lapse from " + isoWithMilliseconds(clockStart) + " at " +
                           foundation::shortestNumberText(clockSpeed) + "x";
    switch (sandbox) {
        case sandbox::SandboxKind::bubblewrap:
            told += "; each request in a bubblewrap sandbox";
            break;
        case sandbox::SandboxKind::landlock:
            told += "; each request in a Landlock sandbox (ABI " +
                    std::to_string(landlockABI.value_or(0)) + ")";
            break;
        case sandbox::SandboxKind::none:
            told += "; NO SANDBOX (--sandbox none): the extension runs with all of your rights";
            break;
    }
    if (!snapshotFile) told += "; no app group, so no snapshot file to watch";
    return told;
}

EventFields NoScratchFolder::fields() const {
    return EventFields{{"reason", "no scratch folder"}, {"folder", folder.string()}};
}

std::string NoScratchFolder::sentence() const {
    return "cannot make a folder for pictures in " + folder.string();
}

EventFields Stop::fields() const {
    return EventFields{{"reason", reason}, {"killedRequest", orNull(killedRequest)}};
}

std::string Stop::sentence() const {
    std::string told = "host stopped (" + reason + ")";
    // The clause appears only when a request was cut off; the object has the "killedRequest" key
    // in both cases.
    if (killedRequest) told += "; request " + std::to_string(*killedRequest) + " killed";
    return told;
}

}  // namespace host::events
