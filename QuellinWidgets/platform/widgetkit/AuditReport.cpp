/*
 * Gathers the findings of many drawn variants into a list of distinct issues and a record of what
 * was checked, then words them as sentences or as one JSON document. Each call to add merges a
 * variant's findings into issues_ under a text key, while order_ remembers the sequence in which
 * keys first came up. The listing and the JSON follow that sequence, so the same variants added in
 * the same order give the same list.
 */
#include "QuellinWidgets/platform/widgetkit/AuditReport.hpp"

#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"

namespace widgetkit::detail {

namespace {

// A variant that sets no direction is recorded under its own label, so it counts as a separate
// value beside the named directions.
std::string directionOf(const SheetVariant& variant) {
    return variant.layoutDirection
               ? std::string(ui::layoutDirectionNames.nameOf(*variant.layoutDirection))
               : std::string("localization's");
}

}  // namespace

// Returns true only when a finding makes a new key; a known issue that moves to a smaller size
// answers false. The report keeps the variant's address, so the variant must outlive any use of
// firstVariant.
bool AuditReport::add(const SheetVariant& variant, const std::vector<AuditFinding>& findings) {
    bool anyNew = false;
    ++coverage_.variants;
    const std::string family(contract::widgetFamilyNames.nameOf(variant.family));
    const std::string scheme(ui::colorSchemeNames.nameOf(variant.scheme));
    const std::string direction = directionOf(variant);
    // Coverage is recorded before the findings are looked at, so a variant with none still counts
    // as checked.
    coverage_.states.insert(variant.state);
    coverage_.families.insert(family);
    coverage_.schemes.insert(scheme);
    coverage_.layoutDirections.insert(direction);
    coverage_.localizations.insert(variant.locale);
    coverage_.textSizes.insert(variant.textSize);
    for (const AuditFinding& finding : findings) {
        // Text size, scheme, direction and localization stay out of the key: one path failing
        // alike in two schemes and three sizes is one issue, with those values collected in its
        // sets.
        const std::string key = std::string(auditFindingKindNames.nameOf(finding.kind)) + "|" +
                                family + "|" + variant.state + "|" + finding.path;
        auto [found, isNew] = issues_.try_emplace(key);
        Issue& issue = found->second;
        if (isNew) {
            anyNew = true;
            order_.push_back(key);
            issue.kind = finding.kind;
            issue.family = family;
            issue.state = variant.state;
            issue.path = finding.path;
        }
        // The first variant at the smallest size stands for the issue.
        if (isNew || variant.textSize < issue.from) {
            // These fields change together, so that the element, detail and frame belong to the
            // size named. With sizes ranked 3, 1, 1 arriving in turn, the second replaces the
            // first and the third changes nothing.
            issue.from = variant.textSize;
            issue.element = finding.element;
            issue.detail = finding.detail;
            issue.firstVariant = &variant;
            issue.frame = finding.frame;
        }
        issue.textSizes.insert(variant.textSize);
        issue.layoutDirections.insert(direction);
        issue.schemes.insert(scheme);
        issue.localizations.insert(variant.locale);
    }
    return anyNew;
}

// The pointers lead into issues_, so they must not be used after the report is gone.
std::vector<const AuditReport::Issue*> AuditReport::issues() const {
    std::vector<const Issue*> listed;
    for (const std::string& key : order_) listed.push_back(&issues_.at(key));
    return listed;
}

std::string AuditReport::sentence(const Issue& issue) {
    return std::string(auditFindingKindNames.nameOf(issue.kind)) + " from " +
           std::string(ui::dynamicTypeSizeNames.nameOf(issue.from)) + ": " + issue.element + " (" +
           issue.detail + ")";
}

// Pictures are looked up by address, so the keys must be pointers that issues() of this same
// report gave; an issue without one gets a null picture.
std::string AuditReport::json(const std::map<const Issue*, std::string>& pictureOf) const {
    const auto names = [](const std::set<std::string>& values) {
        return Json(std::vector<std::string>(values.begin(), values.end()));
    };
    const auto sizes = [](const std::set<ui::DynamicTypeSize>& values) {
        Json listed = Json::array();
        for (ui::DynamicTypeSize size : values)
            listed.push_back(ui::dynamicTypeSizeNames.nameOf(size));
        return listed;
    };
    Json issues = Json::array();
    for (const Issue* issue : this->issues()) {
        const auto picture = pictureOf.find(issue);
        issues.push_back(
            {{"kind", auditFindingKindNames.nameOf(issue->kind)},
             {"family", issue->family},
             {"state", issue->state},
             {"element", issue->element},
             {"path", issue->path},
             {"detail", issue->detail},
             {"from", ui::dynamicTypeSizeNames.nameOf(issue->from)},
             {"textSizes", sizes(issue->textSizes)},
             {"layoutDirections", names(issue->layoutDirections)},
             {"schemes", names(issue->schemes)},
             {"localizations", names(issue->localizations)},
             {"frame",
              {{"x", issue->frame.x},
               {"y", issue->frame.y},
               {"width", issue->frame.width},
               {"height", issue->frame.height}}},
             {"picture", picture == pictureOf.end() ? Json() : Json(picture->second)}});
    }
    return Json{{"passed", passed()},
                {"checked",
                 {{"variants", coverage_.variants},
                  {"pictures", coverage_.pictures},
                  {"states", names(coverage_.states)},
                  {"families", names(coverage_.families)},
                  {"textSizes", sizes(coverage_.textSizes)},
                  {"layoutDirections", names(coverage_.layoutDirections)},
                  {"schemes", names(coverage_.schemes)},
                  {"localizations", names(coverage_.localizations)}}},
                {"issues", std::move(issues)}}
               .dump(1) +
           "\n";
}

}  // namespace widgetkit::detail
