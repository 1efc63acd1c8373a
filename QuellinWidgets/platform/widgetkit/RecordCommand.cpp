// `preview --record DIR`: the sheet drawn into a folder of references, with the manifest that
// lets `--verify` draw the same set again and compare it. The clock is pinned for the record,
// and a document drawn is kept beside the pictures, so that the set can be drawn again as it
// was; pictures an earlier record of the folder left and this one does not draw are removed,
// and nothing else in the folder is touched.

#include <filesystem>
#include <ostream>
#include <set>

#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/ReferenceManifest.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetCommands.hpp"
#include "contract/GivenSnapshotDocument.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/PinnedClock.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;

// A document the provider read is at most a few kilobytes; this only bounds the copy.
constexpr std::size_t kDocumentCopyLimit = 1024 * 1024;

std::map<std::string, std::string> variantFields(const SheetVariant& variant) {
    const std::vector<std::pair<std::string, std::string>> fields = variant.fields();
    return {fields.begin(), fields.end()};
}

}  // namespace

RequestAnswer recordReferences(const ServedRequest& request, const WidgetConfiguration& widget,
                               std::ostream& err) {
    const ui::Renderer& renderer = requireRenderer();
    const fs::path folder = preparedSheetFolder(*request.recordFolder, "--record");

    // The moment the set is drawn at is part of the set.
    ServedRequest pinned = request;
    pinned.now = request.now.value_or(foundation::Date::now());
    foundation::pinNow(*pinned.now);
    pinned.families = familiesFor(request, widget);

    std::set<std::string> recordedBefore;
    bool documentBefore = false;
    if (const ReferenceManifestReading before = readReferenceManifest(folder); before.manifest) {
        for (const ReferenceManifest::Picture& picture : before.manifest->pictures)
            recordedBefore.insert(picture.file);
        documentBefore = before.manifest->drewDocument;
    }

    const SheetPlan plan = planSheet(pinned, widget);
    // References are kept, often in a repository: the smallest files, however long they take.
    ContactSheet sheet(plan, folder, pinned.timeZone, "--record", ui::PNGCompression::smallest);
    drawSheet(pinned, plan, "Recording references", err,
              [&sheet](const DrawnVariant& drawn) { sheet.add(drawn); });

    ReferenceManifest manifest;
    manifest.kind = widget.kind;
    manifest.settings = pinned;
    manifest.drawnWith = renderer.drawingComponents();
    for (const ContactSheet::Recorded& recorded : sheet.recorded()) {
        manifest.pictures.push_back({recorded.variant->key(), variantFields(*recorded.variant),
                                     recorded.file, recorded.width, recorded.height,
                                     recorded.checksum});
    }
    if (contract::GivenSnapshotDocument* given = contract::GivenSnapshotDocument::current()) {
        const std::optional<foundation::Data> document = given->contents(kDocumentCopyLimit);
        if (!document) {
            throw RequestFailure{contract::ExitStatus::badArgument,
                                 "--snapshot: the document could not be read again to keep it"};
        }
        replaceFile(folder / ReferenceManifest::kSnapshotFileName, std::string(document->bytes()),
                    "--record");
        manifest.drewDocument = true;
    }
    replaceFile(folder / "sheet.json", sheet.listing(), "--record");
    replaceFile(folder / "index.html",
                sheet.page(widget.kind + " references", sheetFacts(pinned, plan, sheet)).html(),
                "--record");
    // Written last: a folder whose manifest is there holds every picture it names.
    replaceFile(folder / ReferenceManifest::kFileName, manifest.json(), "--record");

    std::set<std::string> written;
    for (const ReferenceManifest::Picture& picture : manifest.pictures)
        written.insert(picture.file);
    for (const std::string& file : recordedBefore) {
        std::error_code ignored;
        if (!written.contains(file)) fs::remove(folder / file, ignored);
    }
    if (documentBefore && !manifest.drewDocument) {
        std::error_code ignored;
        fs::remove(folder / ReferenceManifest::kSnapshotFileName, ignored);
    }
    reportMissingFonts(err);
    err << "quellin-widgets: recorded "
        << foundation::counted(manifest.pictures.size(), "variant", "variants") << " in "
        << foundation::counted(sheet.pictureCount(), "picture", "pictures") << " into "
        << folder.string() << '\n';
    return {(folder / ReferenceManifest::kFileName).string() + "\n", /*outWasPictures=*/true};
}

}  // namespace widgetkit::detail
