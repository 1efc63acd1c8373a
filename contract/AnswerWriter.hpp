#pragma once
// Writes a timeline answer as the JSON document the extension prints on standard output, the
// one form `AnswerReader` takes. Pure; the extension and the test's rigged extension both
// write their answers through it.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "contract/Answer.hpp"

namespace contract {

/// One line of JSON, without the line's end. An entry whose `snapshotDocument` is not a JSON
/// object is written with a null snapshot, which a reader refuses.
[[nodiscard]] std::string timelineAnswerDocument(const TimelineAnswer& answer);

/// Why the snapshot was refused, as the answer writes it: {"reason", "message"} and the
/// members that apply. The host's event of the problem tells the same members.
[[nodiscard]] nlohmann::ordered_json snapshotProblemDocument(
    const foundation::ReadingProblem& problem);

}  // namespace contract
