/*
 * Builds a timeline answer as nested ordered JSON values and dumps them as one line of text. Small
 * builders each turn one part (a frame, a picture, an entry, a snapshot problem, a reload policy)
 * into a value, and timelineAnswerDocument assembles them. Keys come out in the order they are
 * inserted, so the order of the statements is the order of the document. The form decides which
 * members are written at all.
 */
#include "contract/AnswerWriter.hpp"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "foundation/WholeNumber.hpp"

namespace contract {

namespace {

using Json = nlohmann::ordered_json;

/// Whole numbers as JSON integers, as people write sizes, scales and dates.
Json number(double value) {
    // 338.0 becomes the integer 338, while 20.5 has no exact whole number and stays a double.
    if (const std::optional<std::int64_t> whole = foundation::exactWholeNumber(value))
        return *whole;
    return value;
}

Json frameDocument(const Frame& frame) {
    return Json{{"x", number(frame.x)},
                {"y", number(frame.y)},
                {"width", number(frame.width)},
                {"height", number(frame.height)}};
}

Json pictureDocument(const AnsweredPicture& picture) {
    // Made an array up front, so that a picture without links is written with [] and not null.
    Json links = Json::array();
    for (const LinkRegion& link : picture.links) {
        links.push_back(
            Json{{"label", link.label}, {"url", link.url}, {"frame", frameDocument(link.frame)}});
    }
    return Json{
        {"family", widgetFamilyNames.nameOf(picture.family)},
        {"scheme", colorSchemeNames.nameOf(picture.scheme)},
        {"file", picture.file.string()},
        {"width", picture.width},
        {"height", picture.height},
        {"scale", number(picture.scale)},
        {"accessibilityLabel", picture.accessibilityLabel},
        {"widgetURL", picture.widgetURL ? Json(*picture.widgetURL) : Json(nullptr)},
        {"links", std::move(links)},
    };
}

/// A date as seconds since 2001-01-01, a whole second without a fraction, as the entries'
/// own documents write their dates.
Json dateDocument(foundation::Date date) {
    return number(date.timeIntervalSinceReferenceDate);
}

Json entryDocument(const AnsweredEntry& entry, TimelineForm form) {
    Json document{{"date", dateDocument(entry.date)},
                  {"snapshot", entry.snapshot.is_object() ? entry.snapshot : Json(nullptr)}};
    // In the plain form the key is absent; with pictures it is there even for an entry that has
    // none, as [].
    if (form == TimelineForm::withPictures) {
        Json pictures = Json::array();
        for (const AnsweredPicture& picture : entry.pictures)
            pictures.push_back(pictureDocument(picture));
        document["pictures"] = std::move(pictures);
    }
    return document;
}

Json problemDocument(const std::optional<foundation::ReadingProblem>& problem) {
    return problem ? snapshotProblemDocument(*problem) : Json(nullptr);
}

}  // namespace

Json snapshotProblemDocument(const foundation::ReadingProblem& problem) {
    Json document{{"reason", foundation::readingProblemReasonNames.nameOf(problem.reason)},
                  {"message", problem.message}};
    // Each optional detail is added only when it is set, so a missing one leaves no key instead of
    // a null.
    if (problem.byte) document["byte"] = *problem.byte;
    if (problem.member) document["member"] = *problem.member;
    if (problem.expected) document["expected"] = *problem.expected;
    if (problem.size) document["size"] = *problem.size;
    return document;
}

Json reloadPolicyDocument(const ReloadPolicy& policy) {
    // A date is a JSON number and the other kinds are strings, so the value's type tells them
    // apart; the policy's date is read for this kind only.
    if (policy.kind == ReloadPolicy::Kind::after) return dateDocument(policy.date);
    return reloadPolicyNames.nameOf(policy.kind);
}

std::string timelineAnswerDocument(const TimelineAnswer& answer, TimelineForm form) {
    Json entries = Json::array();
    for (const AnsweredEntry& entry : answer.entries) entries.push_back(entryDocument(entry, form));
    Json document = Json::object();
    // Inserted before the entries, so that it leads the document.
    if (form == TimelineForm::withPictures) document["kind"] = answer.kind;
    document["entries"] = std::move(entries);
    document["reloadAfter"] = reloadPolicyDocument(answer.reloadPolicy);
    if (form == TimelineForm::withPictures)
        document["snapshotProblem"] = problemDocument(answer.snapshotProblem);
    // Replaced, not thrown: a label cut inside a character must not cost the whole answer.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace contract
