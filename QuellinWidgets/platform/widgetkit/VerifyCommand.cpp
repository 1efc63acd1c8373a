// `preview --verify DIR`: the set a folder of references names, drawn again with the settings
// its manifest keeps, and compared with the references pixel by pixel. Exit status 1 on any
// mismatch, with a report (HTML and JSON) in --out, or else in a new folder of the temporary
// folder, that shows the reference, the picture drawn now and their diff for each mismatch.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>

#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/PictureComparison.hpp"
#include "QuellinWidgets/platform/widgetkit/ReferenceManifest.hpp"
#include "QuellinWidgets/platform/widgetkit/SheetCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/VerifyReport.hpp"
#include "contract/GivenSnapshotDocument.hpp"
#include "foundation/CountedText.hpp"
#include "foundation/Data.hpp"
#include "foundation/PinnedClock.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;
using Status = VerifyReport::Status;

// A reference at the largest scale is a few megabytes; this only bounds a broken folder.
constexpr std::size_t kReferenceByteLimit = 64 * 1024 * 1024;

/// The report's folder, made when the first file of it is written.
class ReportFolder {
  public:
    // The folder is only remembered here, as nothing touches the disk until path() is first
    // called. A run that ends without a report therefore leaves no folder behind.
    explicit ReportFolder(std::optional<std::string> given) : given_(std::move(given)) {}

    // Makes the folder on the first call and gives back the same one afterwards, so that the
    // pictures, the JSON and the page of one run end up together. An empty path_ stands for not
    // made yet.
    const fs::path& path() {
        if (!path_.empty()) return path_;
        if (given_) {
            path_ = preparedSheetFolder(*given_, "--out");
            return path_;
        }
        // A TMPDIR that is unset or not an absolute path is passed over for /tmp.
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern = (temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp");
        pattern += "/quellin-verify-XXXXXX";
        // mkdtemp writes the unique name over the X's in place, so the pattern has to be a
        // writable string, and afterwards it holds the path of the new folder.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw RequestFailure{contract::ExitStatus::badArgument,
                                 "cannot make a folder for the report in " + pattern};
        }
        path_ = pattern;
        return path_;
    }
    [[nodiscard]] bool made() const { return !path_.empty(); }

    /// Writes `picture` as `name`; its name in the report.
    std::string write(const std::string& name, const ui::Picture& picture) {
        // Encoding comes before path() is asked for, so a picture that cannot be encoded does not
        // cause a folder to be made. The bare name is returned because the page lies in the same
        // folder and refers to its pictures relative to itself.
        const std::optional<std::string> png =
            requireRenderer().encodePNG(picture, ui::PNGCompression::fast);
        if (!png) throw RequestFailure{contract::ExitStatus::requestFault, "cannot encode " + name};
        replaceFile(path() / name, *png, "--out", foundation::Data::Durability::cached);
        return name;
    }

  private:
    std::optional<std::string> given_;
    fs::path path_;
};

// Drops any folder part and the last extension: "a/small.png" gives "small", from which the
// report's "small.actual.png" is built.
std::string stemOf(const std::string& file) {
    return fs::path(file).stem().string();
}

// Compares in both directions, so a component that appeared or vanished counts as a change too.
// With {a: 1, b: 2} recorded and {b: 3, c: 4} now, the result is "a: 1, now none", "b: 2, now 3"
// and "c: none, now 4".
std::vector<std::string> changedComponents(const std::map<std::string, std::string>& recorded,
                                           const std::map<std::string, std::string>& now) {
    std::vector<std::string> changed;
    for (const auto& [name, then] : recorded) {
        const auto found = now.find(name);
        const std::string current = found == now.end() ? "none" : found->second;
        if (current != then) changed.push_back(name + ": " + then + ", now " + current);
    }
    for (const auto& [name, current] : now) {
        if (!recorded.contains(name)) changed.push_back(name + ": none, now " + current);
    }
    return changed;
}

/// The last reference read, kept for the variants that share its file.
struct ReferenceCache {
    // The file asked for last, set even when reading it failed, so that a missing or broken
    // reference is not tried again for each variant that shares it.
    std::string file;
    std::optional<ui::Picture> picture;
};

// The result refers into the cache and holds only until the next call with another file. It is
// empty when the file cannot be read, exceeds the byte limit or does not decode as PNG; the caller
// reports all of these as an unreadable reference.
const std::optional<ui::Picture>& referencePicture(ReferenceCache& cache, const fs::path& folder,
                                                   const std::string& file) {
    if (cache.file == file) return cache.picture;
    cache.file = file;
    cache.picture.reset();
    const std::optional<foundation::Data> bytes = foundation::Data::contentsOf(
        foundation::URL::fileURL((folder / file).string()), kReferenceByteLimit);
    if (bytes && bytes->count() <= kReferenceByteLimit)
        cache.picture = requireRenderer().decodePNG(bytes->bytes());
    return cache.picture;
}

}  // namespace

// Redraws the recorded set and files each variant under one status. Variants drawn now are judged
// inside the drawing callback; recorded ones that never came up are added after it. What to draw
// comes from the manifest, while the tolerance and the report's place come from this request.
RequestAnswer verifyReferences(const ServedRequest& request, const WidgetConfiguration& widget,
                               std::ostream& err) {
    const ui::Renderer& renderer = requireRenderer();
    std::error_code error;
    const fs::path folder = fs::absolute(*request.verifyFolder, error);
    const ReferenceManifestReading reading = readReferenceManifest(folder);
    if (!reading.manifest)
        throw RequestFailure{contract::ExitStatus::badArgument, "--verify: " + reading.problem};
    const ReferenceManifest& manifest = *reading.manifest;
    if (manifest.kind != widget.kind) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             "--verify: the references are of the widget \"" + manifest.kind +
                                 "\", not of \"" + widget.kind + "\""};
    }

    // Drawn as the references were: their clock, settings and document.
    ServedRequest settings = manifest.settings;
    // The clock is pinned before the document is set up and the sheet is planned, so that both
    // already run at the references' time instead of today's.
    foundation::pinNow(*settings.now);
    // Held by the function itself, so that it lasts through the planning and the whole drawing
    // below.
    std::optional<contract::GivenSnapshotDocument> document;
    if (settings.snapshotDocument) document.emplace(*settings.snapshotDocument);
    const SheetPlan plan = planSheet(settings, widget);

    // Points into the manifest's own pictures, which stay unchanged until the function returns. If
    // a key occurs twice, emplace keeps the first.
    std::map<std::string, const ReferenceManifest::Picture*> recorded;
    for (const ReferenceManifest::Picture& picture : manifest.pictures)
        recorded.emplace(picture.key, &picture);
    std::set<std::string> drawnKeys;
    ReportFolder report(request.outputPath);
    VerifyReport found{folder.string(),
                       request.tolerance,
                       {},
                       changedComponents(manifest.drawnWith, renderer.drawingComponents())};
    ReferenceCache cache;

    // Called with each drawn variant. Its key must be formed as the manifest's keys were, since
    // the key alone ties a drawing to its reference.
    drawSheet(settings, plan, "Verifying references", err, [&](const DrawnVariant& drawn) {
        const std::string key = drawn.variant.key();
        drawnKeys.insert(key);
        const std::string stem = stemOf(drawn.variant.file);
        VerifyReport::Picture result;
        const auto reference = recorded.find(key);
        if (reference == recorded.end()) {
            // There is no manifest entry to copy the description from, so a short one is put
            // together from the drawn variant itself.
            result.variant = {
                {"state", drawn.variant.state},
                {"family", std::string(contract::widgetFamilyNames.nameOf(drawn.variant.family))},
                {"file", drawn.variant.file}};
            result.status = Status::unrecorded;
            result.actual = report.write(stem + ".actual.png", drawn.picture);
            found.pictures.push_back(std::move(result));
            return;
        }
        result.variant = reference->second->variant;
        result.referenceFile = reference->second->file;
        const std::optional<ui::Picture>& expected =
            referencePicture(cache, folder, reference->second->file);
        if (!expected) {
            result.status = Status::referenceUnreadable;
            result.actual = report.write(stem + ".actual.png", drawn.picture);
            found.pictures.push_back(std::move(result));
            return;
        }
        const PictureComparison comparison =
            comparePictures(*expected, drawn.picture, request.tolerance);
        // A match keeps the default status and writes no files, so the report's folder grows only
        // with the differences.
        if (!comparison.matches()) {
            // Size is looked at first: pictures of different sizes are reported as such, however
            // many of their pixels differ.
            result.status = comparison.sameSize ? Status::mismatch : Status::sizeChanged;
            result.differingPixels = comparison.differingPixels;
            result.share = comparison.share();
            result.largestDifference = comparison.largestDifference;
            if (const std::optional<ui::Rect>& area = comparison.differingArea)
                result.differingArea =
                    std::vector<double>{area->x, area->y, area->width, area->height};
            result.reference = report.write(stem + ".reference.png", *expected);
            result.actual = report.write(stem + ".actual.png", drawn.picture);
            if (comparison.diff) result.diff = report.write(stem + ".diff.png", *comparison.diff);
        }
        found.pictures.push_back(std::move(result));
    });
    // Needs the complete set of drawn keys, so it can only run once drawSheet has returned. With
    // keys a, b and c recorded and a and c drawn, b is added as not drawn.
    for (const ReferenceManifest::Picture& picture : manifest.pictures) {
        if (drawnKeys.contains(picture.key)) continue;
        VerifyReport::Picture result;
        result.variant = picture.variant;
        result.referenceFile = picture.file;
        result.status = Status::notDrawn;
        found.pictures.push_back(std::move(result));
    }

    RequestAnswer answer;
    answer.outWasPictures = true;
    // A pass writes a report only when --out asked for one. A failure always does, and path()
    // makes the folder here if no picture has been written yet, as when the only differences are
    // variants no longer drawn.
    if (!found.passed() || request.outputPath) {
        const fs::path& into = report.path();
        replaceFile(into / "report.json", found.json(), "--out");
        replaceFile(into / "index.html", found.html(), "--out");
        answer.document = (into / "index.html").string() + "\n";
    }
    if (found.passed()) {
        err << "quellin-widgets: "
            << (found.pictures.size() == 1
                    ? std::string("the picture matches its reference")
                    : "all " + foundation::counted(found.pictures.size(), "picture", "pictures") +
                          " match the references")
            << " in " << folder.string() << '\n';
    } else {
        // Differences are an answer and not a fault of the request, so they set the status of a
        // normal return instead of throwing RequestFailure.
        answer.status = contract::ExitStatus::negativeAnswer;
        err << "quellin-widgets: " << found.mismatches() << " of "
            << foundation::counted(found.pictures.size(), "picture", "pictures")
            << (found.mismatches() == 1 ? " differs" : " differ") << " from the references in "
            << folder.string() << "; the report is " << (report.path() / "index.html").string()
            << '\n';
        // Printed only on failure, where a changed library or font may explain the differences.
        // After a pass, the changes appear only in a report asked for with --out.
        for (const std::string& component : found.changedComponents)
            err << "quellin-widgets: the drawing changed since: " << component << '\n';
    }
    return answer;
}

}  // namespace widgetkit::detail
