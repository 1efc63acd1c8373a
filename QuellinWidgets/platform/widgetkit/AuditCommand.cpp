// `audit`: what breaks in every family at every text size, in both directions, in each scheme
// and every localization, as JSON (on standard output, or with --out as audit.json beside a page
// of the pictures that show an issue, each spot marked). Exit status 1 when anything is found.
// `preview --audit` adds the same section to the sheet.

#include <ostream>

#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetAuditRun.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;

void tellFindings(const WidgetAuditRun& run, std::ostream& err) {
    err << "quellin-widgets: " << run.summary() << '\n';
    for (const AuditReport::Issue* issue : run.report().issues())
        err << "  " << issue->family << ": " << AuditReport::sentence(*issue) << '\n';
}

}  // namespace

RequestAnswer audit(const ServedRequest& request, const WidgetConfiguration& widget,
                    std::ostream& err) {
    requireRenderer();
    SheetPlan plan;
    plan.sections.push_back(planAudit(request, widget));
    std::optional<fs::path> folder;
    std::optional<ContactSheet> sheet;
    if (request.outputPath) {
        folder = preparedSheetFolder(*request.outputPath, "--out");
        sheet.emplace(plan, *folder, request.timeZone, "--out");
    }
    WidgetAuditRun run(0, sheet ? &*sheet : nullptr);
    drawSheet(request, plan, "Auditing", err,
              [&run](const DrawnVariant& drawn) { run.take(drawn); });
    run.finish();
    tellFindings(run, err);

    RequestAnswer answer;
    answer.status = run.report().passed() ? contract::ExitStatus::success
                                          : contract::ExitStatus::negativeAnswer;
    if (!folder) {
        answer.document = run.json();
        return answer;
    }
    replaceFile(*folder / "audit.json", run.json(), "--out");
    std::vector<std::string> facts = sheetFacts(request, plan, *sheet);
    facts.push_back(run.summary());
    const fs::path page = *folder / "index.html";
    replaceFile(page, sheet->page(widget.kind + " audit", std::move(facts)).html(), "--out");
    answer.document = page.string() + "\n";
    answer.outWasPictures = true;
    return answer;
}

}  // namespace widgetkit::detail
