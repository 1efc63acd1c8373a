#pragma once
// What an audit found over every variant it drew: each finding of one element (its kind, family,
// state and place in the tree) gathered across the text sizes, layout directions, schemes and
// localizations it was found in, with the smallest text size it starts at, and the first
// variant that shows it, so its picture can be shown with the spot marked. For machines as JSON
// (`audit.json`) and for people as a section of the sheet. A value; internal to the request
// server.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/SheetPlan.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetAudit.hpp"

namespace widgetkit::detail {

class AuditReport {
  public:
    struct Issue {
        AuditFinding::Kind kind;
        std::string family;
        std::string state;
        std::string path;
        /// The element and the detail as first found.
        std::string element;
        std::string detail;
        /// The text size it starts at: the smallest it was found at.
        ui::DynamicTypeSize from = ui::DynamicTypeSize::accessibility5;
        std::set<ui::DynamicTypeSize> textSizes;
        std::set<std::string> layoutDirections, schemes, localizations;
        /// The variant drawn at `from` that shows it, and the spot there.
        const SheetVariant* firstVariant = nullptr;
        ui::Rect frame;
    };

    /// What the audit covered, for the report's header.
    struct Coverage {
        std::set<std::string> states, families, schemes, layoutDirections, localizations;
        std::set<ui::DynamicTypeSize> textSizes;
        std::size_t variants = 0;
        std::size_t pictures = 0;
    };

    /// Takes the findings of one drawn variant; true when one of them is new: the variant is
    /// then the first, at the smallest size drawn so far, to show it.
    bool add(const SheetVariant& variant, const std::vector<AuditFinding>& findings);
    void countPicture() { ++coverage_.pictures; }

    [[nodiscard]] bool passed() const { return issues_.empty(); }
    [[nodiscard]] std::vector<const Issue*> issues() const;
    [[nodiscard]] const Coverage& coverage() const { return coverage_; }
    /// The issues as JSON, with the picture each is shown in by `pictureOf` (empty: none).
    [[nodiscard]] std::string json(const std::map<const Issue*, std::string>& pictureOf) const;
    /// "clipped from xxxLarge: Text \"Spoofing\" (systemMedium)", one per issue.
    [[nodiscard]] static std::string sentence(const Issue& issue);

  private:
    std::map<std::string, Issue> issues_;
    std::vector<std::string> order_;
    Coverage coverage_;
};

}  // namespace widgetkit::detail
