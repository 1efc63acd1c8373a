#include "contract/AnswerWriter.hpp"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace contract {

namespace {

using Json = nlohmann::ordered_json;

/// Whole numbers as JSON integers, as people write sizes and scales.
Json number(double value) {
    if (std::nearbyint(value) == value && std::abs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

Json frameDocument(const Frame& frame) {
    return Json{{"x", number(frame.x)},
                {"y", number(frame.y)},
                {"width", number(frame.width)},
                {"height", number(frame.height)}};
}

Json pictureDocument(const AnsweredPicture& picture) {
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

Json snapshotDocument(const std::string& text) {
    Json snapshot = Json::parse(text, nullptr, false);
    return snapshot.is_object() ? snapshot : Json(nullptr);
}

Json entryDocument(const AnsweredEntry& entry) {
    Json pictures = Json::array();
    for (const AnsweredPicture& picture : entry.pictures)
        pictures.push_back(pictureDocument(picture));
    return Json{{"date", entry.date.timeIntervalSinceReferenceDate},
                {"snapshot", snapshotDocument(entry.snapshotDocument)},
                {"pictures", std::move(pictures)}};
}

Json reloadPolicyDocument(const ReloadPolicy& policy) {
    switch (policy.kind) {
        case ReloadPolicy::Kind::after:
            return policy.date.timeIntervalSinceReferenceDate;
        case ReloadPolicy::Kind::atEnd:
            return "atEnd";
        case ReloadPolicy::Kind::never:
            return "never";
    }
    return "never";
}

Json problemDocument(const std::optional<foundation::ReadingProblem>& problem) {
    return problem ? snapshotProblemDocument(*problem) : Json(nullptr);
}

}  // namespace

Json snapshotProblemDocument(const foundation::ReadingProblem& problem) {
    Json document{{"reason", foundation::readingProblemReasonNames.nameOf(problem.reason)},
                  {"message", problem.message}};
    if (problem.byte) document["byte"] = *problem.byte;
    if (problem.member) document["member"] = *problem.member;
    if (problem.expected) document["expected"] = *problem.expected;
    if (problem.size) document["size"] = *problem.size;
    return document;
}

std::string timelineAnswerDocument(const TimelineAnswer& answer) {
    Json entries = Json::array();
    for (const AnsweredEntry& entry : answer.entries) entries.push_back(entryDocument(entry));
    // Replaced, not thrown: a label cut inside a character must not cost the whole answer.
    return Json{{"kind", answer.kind},
                {"entries", std::move(entries)},
                {"reloadAfter", reloadPolicyDocument(answer.reloadPolicy)},
                {"snapshotProblem", problemDocument(answer.snapshotProblem)}}
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace contract
