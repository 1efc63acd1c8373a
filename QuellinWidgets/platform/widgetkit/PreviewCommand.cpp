// `preview`: pictures of every entry (each timeline entry, the placeholder, the gallery
// preview) in every family, light and dark, a row of the current entry at growing text sizes,
// and the contact sheet that shows them.

#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "QuellinWidgets/platform/widgetkit/GalleryPage.hpp"
#include "QuellinWidgets/platform/widgetkit/LaidOutWidget.hpp"
#include "QuellinWidgets/platform/widgetkit/MachineOutput.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;

struct Source {
    std::string title;
    AnyTimelineEntry entry;
};

// The sizes a developer most needs to see: the default, the largest ordinary one and two of
// the accessibility sizes, the largest among them.
constexpr ui::DynamicTypeSize kTextSizeRow[] = {
    ui::DynamicTypeSize::large, ui::DynamicTypeSize::xxxLarge, ui::DynamicTypeSize::accessibility3,
    ui::DynamicTypeSize::accessibility5};

std::vector<Source> previewSources(const WidgetConfiguration& widget) {
    std::vector<Source> sources;
    TimelineProviderContext context;
    const AnyTimeline timeline = requireTimeline(widget, context);
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        sources.push_back({"Timeline entry " + std::to_string(i + 1) + " of " +
                               std::to_string(timeline.entries.size()),
                           timeline.entries[i]});
    }
    sources.push_back({"Placeholder", widget.placeholder(context)});
    context.isPreview = true;
    sources.push_back({"Gallery preview", requireSnapshot(widget, context)});
    return sources;
}

}  // namespace

RequestAnswer preview(const ServedRequest& request, const WidgetConfiguration& widget,
                      std::ostream& err) {
    requireRenderer();
    const std::vector<Source> sources = previewSources(widget);
    const fs::path folder = *request.outputPath;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw RequestFailure{contract::ExitStatus::badArgument,
                             "--out: cannot create the folder '" + folder.string() + "'"};

    const std::vector<WidgetFamily> families = familiesFor(request, widget);
    const ui::ColorScheme schemes[] = {ui::ColorScheme::light, ui::ColorScheme::dark};
    const std::size_t total =
        (sources.size() * std::size(schemes) + std::size(kTextSizeRow)) * families.size();
    const bool showProgress = isatty(STDERR_FILENO) == 1;
    std::size_t done = 0;

    GalleryPage page{widget.kind, {}};
    for (std::size_t sourceIndex = 0; sourceIndex < sources.size(); ++sourceIndex) {
        const Source& source = sources[sourceIndex];
        GalleryPage::Section section{source.title,
                                     source.entry.date,
                                     source.entry.caption ? source.entry.caption() : std::string(),
                                     {}};
        for (WidgetFamily family : families) {
            for (ui::ColorScheme scheme : schemes) {
                const LaidOutWidget laidOut(request, source.entry, family, scheme);
                const std::string file = "entry" + std::to_string(sourceIndex + 1) + "-" +
                                         std::string(contract::widgetFamilyNames.nameOf(family)) +
                                         "-" + std::string(ui::colorSchemeNames.nameOf(scheme)) +
                                         ".png";
                laidOut.writePicture(request, ui::ImageFormat::png, folder / file, "--out");
                section.figures.push_back({file, laidOut.canvas.size(), family, scheme});
                ++done;
                if (showProgress)
                    err << "\rRendering previews: " << done << " of " << total << std::flush;
            }
        }
        page.sections.push_back(std::move(section));
    }

    // The first entry again, family beside family, at each size of the row, in the request's
    // scheme.
    const Source& current = sources.front();
    GalleryPage::Section sizes{"Text sizes: " + current.title,
                               current.entry.date,
                               current.entry.caption ? current.entry.caption() : std::string(),
                               {}};
    for (ui::DynamicTypeSize textSize : kTextSizeRow) {
        ServedRequest sized = request;
        sized.textSize = textSize;
        for (WidgetFamily family : families) {
            const LaidOutWidget laidOut(sized, current.entry, family, request.scheme());
            const std::string file =
                "size-" + std::string(ui::dynamicTypeSizeNames.nameOf(textSize)) + "-" +
                std::string(contract::widgetFamilyNames.nameOf(family)) + ".png";
            laidOut.writePicture(sized, ui::ImageFormat::png, folder / file, "--out");
            sizes.figures.push_back(
                {file, laidOut.canvas.size(), family, request.scheme(), textSize});
            ++done;
            if (showProgress)
                err << "\rRendering previews: " << done << " of " << total << std::flush;
        }
    }
    page.sections.push_back(std::move(sizes));
    if (showProgress) err << '\n';
    const fs::path pagePath = folder / "index.html";
    replaceFile(pagePath, page.html(), "--out");
    reportMissingFonts(err);
    return {fs::absolute(pagePath).string() + "\n", /*outWasPictures=*/true};
}

}  // namespace widgetkit::detail
