// `render`: an entry laid out in one or more families, as a tree of frames for machines, an
// outline for people, or pictures written to `--out` (an existing folder when there are
// several).

#include <filesystem>
#include <sstream>

#include "QuellinWidgets/platform/ui/ViewTreeDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/LaidOutWidget.hpp"
#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/MissingGlyphsReport.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"
#include "foundation/ISO8601.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;
using Format = ServedRequest::Format;

// Empty for the two text formats; render takes that as the sign that there is no output path to
// check. The switch has no default, so a compiler that checks enum switches can point out a format
// added later.
std::optional<ui::ImageFormat> imageFormatOf(Format format) {
    switch (format) {
        case Format::png:
            return ui::ImageFormat::png;
        case Format::svg:
            return ui::ImageFormat::svg;
        case Format::pdf:
            return ui::ImageFormat::pdf;
        case Format::tree:
        case Format::outline:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Chooses one entry and lays it out once per family, all in the request's one scheme. Trees,
// outline text and picture paths gather in separate buffers, and the format decides which of them
// becomes the answer.
RequestAnswer render(const ServedRequest& request, const WidgetConfiguration& widget,
                     std::ostream& err) {
    requireRenderer();
    const AnyTimelineEntry entry = entryToDraw(request, widget);
    const std::vector<WidgetFamily> families = familiesFor(request, widget);
    // No families at all counts as several: the tree format then answers an empty array and never
    // calls front() on it.
    const bool severalFamilies = families.size() != 1;
    const std::optional<ui::ImageFormat> pictureFormat = imageFormatOf(request.format);
    // Checked before anything is drawn, so a mistyped path costs nothing and makes nothing. With
    // several families --out is a folder, made when missing, but only below one that exists;
    // one named as a picture is taken for the file it looks like.
    if (pictureFormat && severalFamilies) {
        // Relies on the request carrying an output path whenever its format is a picture; the same
        // holds for the single-family branch and the loop below.
        const fs::path& folder = *request.outputPath;
        std::error_code error;
        const bool made = fs::is_directory(folder, error);
        // The order matters: the parent is checked, then the name, and only then is the folder
        // made. With three families and png, a new "shots.png" is refused before it could become a
        // folder of that name, while an existing folder called "shots.png" is accepted. Only the
        // extension of the format being drawn counts.
        if (!made) requireOutputFolder(folderOf(folder), "--out");
        if (!made &&
            folder.extension() == "." + std::string(ui::imageFormatNames.nameOf(*pictureFormat))) {
            throw RequestFailure{contract::ExitStatus::badArgument,
                                 "--out: '" + folder.string() + "' names one picture, but " +
                                     std::to_string(families.size()) +
                                     " families are drawn, a file each: name a folder for them, "
                                     "or one --family"};
        }
        prepareOutputFolder(folder, "--out");
    } else if (pictureFormat) {
        requireOutputFolder(folderOf(*request.outputPath), "--out");
    }
    const ui::ColorScheme scheme = request.scheme();
    const std::string_view schemeName = ui::colorSchemeNames.nameOf(scheme);
    Json trees = Json::array();
    std::ostringstream outline, written;
    MissingGlyphsReport missingGlyphs;
    for (WidgetFamily family : families) {
        const LaidOutWidget laidOut(request, entry, family, scheme);
        // Gathered over all families and written once after the loop.
        missingGlyphs.add(laidOut.layout);
        switch (request.format) {
            case Format::tree:
                // Text size and direction are taken from the layout's own texts, so they state
                // what was used even where the request left them open. The tree arrives as JSON
                // text and is parsed, so that it nests as a value and not as a quoted string.
                trees.push_back(Json{
                    {"family", contract::widgetFamilyNames.nameOf(family)},
                    {"colorScheme", schemeName},
                    {"textSize", ui::dynamicTypeSizeNames.nameOf(laidOut.texts.textSize())},
                    {"layoutDirection",
                     ui::layoutDirectionNames.nameOf(laidOut.texts.layoutDirection())},
                    {"date", entry.date.timeIntervalSinceReferenceDate},
                    {"tree", Json::parse(ui::viewTreeJSON(laidOut.layout))},
                });
                break;
            case Format::outline:
                outline << contract::widgetFamilyNames.nameOf(family) << " · " << schemeName
                        << " · " << ui::dynamicTypeSizeNames.nameOf(laidOut.texts.textSize())
                        << " · " << ui::layoutDirectionNames.nameOf(laidOut.texts.layoutDirection())
                        << " · " << foundation::iso8601String(entry.date) << '\n'
                        << ui::viewTreeOutline(laidOut.layout) << '\n';
                break;
            case Format::png:
            case Format::svg:
            case Format::pdf: {
                // With one family the output path is the file itself; with several it is the
                // folder, and each family gets a file named after it and the format.
                fs::path path = *request.outputPath;
                if (severalFamilies) {
                    path /= std::string(contract::widgetFamilyNames.nameOf(family)) + "." +
                            std::string(ui::imageFormatNames.nameOf(*pictureFormat));
                }
                laidOut.writePicture(request, *pictureFormat, path, "--out");
                written << path.string() << '\n';
                break;
            }
        }
    }
    // These notes go to err, which keeps the answer on standard output readable by machines.
    reportMissingFonts(err);
    missingGlyphs.write(err);
    switch (request.format) {
        case Format::tree:
            // The shape depends on the count: one family answers a bare object, several answer an
            // array in the order of the families. A script reading this has to expect both.
            return {(severalFamilies ? trees : trees.front()).dump() + "\n"};
        case Format::outline:
            return {outline.str()};
        case Format::png:
        case Format::svg:
        case Format::pdf:
            break;
    }
    // Only picture formats get here. The document is the list of written paths, one to a line;
    // without the flag it would be meant for the very path that holds the pictures.
    return {written.str(), /*outWasPictures=*/true};
}

}  // namespace widgetkit::detail
