#pragma once
// The audit's run over its section of a plan: every variant of the section drawn and checked
// (`auditWidget`), its findings gathered (`AuditReport`), and, when a sheet is given, the
// picture of the first variant of each issue added to it with the spot marked. Shared by
// `audit` and `preview --audit`; internal to the request server.

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>

#include "QuellinWidgets/platform/widgetkit/AuditReport.hpp"
#include "QuellinWidgets/platform/widgetkit/ContactSheet.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetDrawing.hpp"

namespace widgetkit::detail {

class WidgetAuditRun {
  public:
    /// Audits the variants of section `section` of the plan drawn; `sheet` (may be null)
    /// receives the pictures that show an issue.
    WidgetAuditRun(std::size_t section, ContactSheet* sheet);

    /// Takes a drawn variant: of the audit's section it is checked, any other is the caller's.
    /// True when it was the audit's.
    bool take(const DrawnVariant& drawn);
    /// Marks each issue's spot on its picture; call once every variant is drawn.
    void finish();

    [[nodiscard]] const AuditReport& report() const { return report_; }
    /// The picture each issue is shown in (only with a sheet).
    [[nodiscard]] const std::map<const AuditReport::Issue*, std::string>& pictures() const {
        return pictures_;
    }
    [[nodiscard]] std::string json() const { return report_.json(pictures_); }
    /// One line for people on what was found.
    [[nodiscard]] std::string summary() const;

  private:
    std::size_t section_;
    ContactSheet* sheet_;
    AuditReport report_;
    /// The findings of each distinct picture drawn, by checksum: a picture seen again is not
    /// checked again.
    std::map<std::string, std::vector<AuditFinding>> findingsOfPicture_;
    std::map<const AuditReport::Issue*, std::string> pictures_;
};

}  // namespace widgetkit::detail
