#pragma once
// Writes a timeline answer as the JSON document the extension prints on standard output: the
// one writer of the timeline, in two forms. The plain form is the `timeline` request's:
// {"entries":[{"date","snapshot"}...],"reloadAfter"}. The form with pictures, the one
// `AnswerReader` takes, adds the widget's kind, each entry's pictures and why the snapshot was
// refused. Pure; the extension and the test's rigged extension both write their answers
// through it.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "contract/Answer.hpp"

namespace contract {

enum class TimelineForm { plain, withPictures };

/// One line of JSON, without the line's end. Dates are seconds since 2001-01-01, whole seconds
/// without a fraction. An entry whose snapshot is not a JSON object is written with a null
/// snapshot, which a reader refuses.
[[nodiscard]] std::string timelineAnswerDocument(const TimelineAnswer& answer,
                                                 TimelineForm form = TimelineForm::withPictures);

/// The policy as the answer's "reloadAfter" gives it: a date, "atEnd" or "never".
[[nodiscard]] nlohmann::ordered_json reloadPolicyDocument(const ReloadPolicy& policy);

/// Why the snapshot was refused, as the answer writes it: {"reason", "message"} and the
/// members that apply. The host's event of the problem tells the same members.
[[nodiscard]] nlohmann::ordered_json snapshotProblemDocument(
    const foundation::ReadingProblem& problem);

}  // namespace contract
