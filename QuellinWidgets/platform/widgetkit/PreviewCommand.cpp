// `preview`: the contact sheet of every state the widget's layouts tell apart (or of a given
// document's entries), at every text size, in the other direction and in every localization,
// each distinct picture drawn once; or, with --record and --verify, its reference pictures
// (RecordCommand.cpp, VerifyCommand.cpp).

#include <filesystem>
#include <ostream>

#include "QuellinWidgets/platform/widgetkit/ContactSheet.hpp"
#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetAuditRun.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/ISO8601.hpp"
#include "foundation/JoinedText.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;

// Meant for whole scales: 3.0 becomes "3×", and the cast would drop a fraction.
std::string scaleText(double scale) {
    return std::to_string(static_cast<int>(scale)) + "\u00d7";
}

}  // namespace

// Creates missing parents too, unlike prepareOutputFolder, which makes one level. The result is
// absolute, so paths built from it still hold in another working directory.
fs::path preparedSheetFolder(const std::string& given, std::string_view option) {
    std::error_code error;
    fs::create_directories(given, error);
    if (error || !fs::is_directory(given, error)) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             std::string(option) + ": cannot create the folder '" + given + "'"};
    }
    return fs::absolute(given, error);
}

// Call this once the sheet is drawn, because the picture count is read from it. Variants that
// share a picture make the counts differ, as in 40 variants in 25 pictures.
std::vector<std::string> sheetFacts(const ServedRequest& request, const SheetPlan& plan,
                                    const ContactSheet& sheet) {
    const std::string schemeList = foundation::joined(
        request.schemes, ", ",
        [](ui::ColorScheme scheme) { return ui::colorSchemeNames.nameOf(scheme); });
    std::vector<std::string> facts{
        "clock " + (request.now ? foundation::iso8601String(*request.now) : std::string("now")),
        request.locale,
        request.timeZone,
        std::string(request.device.name()) + " at " + scaleText(request.scale),
        schemeList,
        foundation::counted(plan.variantCount(), "variant", "variants") + " in " +
            foundation::counted(sheet.pictureCount(), "picture", "pictures"),
    };
    // A document named "-" is shown as standard input rather than as a path.
    if (request.snapshotDocument) {
        facts.push_back("document " + (*request.snapshotDocument == "-"
                                           ? std::string("from standard input")
                                           : *request.snapshotDocument));
    }
    return facts;
}

RequestAnswer preview(const ServedRequest& request, const WidgetConfiguration& widget,
                      std::ostream& err) {
    // Verifying wins over recording, and both return before outputPath is dereferenced. Only the
    // plain sheet needs that option to be set.
    if (request.verifyFolder) return verifyReferences(request, widget, err);
    if (request.recordFolder) return recordReferences(request, widget, err);
    // Called for its failure alone: without the drawing library the request ends before any folder
    // is made.
    requireRenderer();
    const fs::path folder = preparedSheetFolder(*request.outputPath, "--out");
    SheetPlan plan = planSheet(request, widget);
    // The audit section must be added before the sheet is built from the plan, and must be the
    // last one, because the audit run below finds it by the index size() - 1.
    if (request.audit) plan.sections.push_back(planAudit(request, widget));
    ContactSheet sheet(plan, folder, request.timeZone, "--out");
    std::optional<WidgetAuditRun> audited;
    if (request.audit) audited.emplace(plan.sections.size() - 1, &sheet);
    // Each drawn variant is offered to the audit first. One that take() accepts is not added here;
    // the others, or all of them when no audit was asked for, go straight to the sheet.
    drawSheet(request, plan, "Drawing the sheet", err, [&](const DrawnVariant& drawn) {
        if (!audited || !audited->take(drawn)) sheet.add(drawn);
    });
    RequestAnswer answer;
    std::vector<std::string> facts = sheetFacts(request, plan, sheet);
    if (audited) {
        // finish() comes before the report is read as JSON, summary or verdict.
        audited->finish();
        replaceFile(folder / "audit.json", audited->json(), "--out");
        facts.push_back(audited->summary());
        err << "quellin-widgets: " << audited->summary() << '\n';
        // A failed audit changes only the exit status; the sheet and its page are still written.
        if (!audited->report().passed()) answer.status = contract::ExitStatus::negativeAnswer;
    }
    // The page is written after the listing, so a failure to write sheet.json leaves index.html
    // untouched.
    const fs::path page = folder / "index.html";
    replaceFile(folder / "sheet.json", sheet.listing(), "--out");
    replaceFile(page, sheet.page(widget.kind, std::move(facts)).html(), "--out");
    reportMissingFonts(err);
    answer.document = page.string() + "\n";
    // Without this, writeAnswer would try to replace the folder named by --out with the one-line
    // document.
    answer.outWasPictures = true;
    return answer;
}

}  // namespace widgetkit::detail
