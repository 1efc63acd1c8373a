// `timeline`: the provider's entries and reload policy as the contract's timeline document. With
// --pictures, also a PNG of every entry in every asked family and scheme, named in the entry's
// document, and why the snapshot could not be read when it could not: the form the live host
// reads. Entries and pictures come from the one timeline the provider gave, so they always show
// the same reading of its data.

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "QuellinWidgets/platform/ui/LinkRegions.hpp"
#include "QuellinWidgets/platform/ui/ShownTexts.hpp"
#include "QuellinWidgets/platform/widgetkit/LaidOutWidget.hpp"
#include "QuellinWidgets/platform/widgetkit/RequestCommands.hpp"
#include "contract/AnswerWriter.hpp"
#include "contract/PictureSettings.hpp"
#include "foundation/DiagnosticRecorder.hpp"
#include "foundation/JoinedText.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr mode_t kPrivateFolderMode = 0700;

/// The pictures folder as an absolute path, with every missing folder on the way created with
/// mode 0700: the pictures show what the app shares with its widget and no one else.
fs::path preparedPicturesFolder(const std::string& given) {
    std::error_code error;
    const fs::path folder = fs::absolute(given, error).lexically_normal();
    if (error)
        throw RequestFailure{contract::ExitStatus::badArgument,
                             "--pictures: cannot find the folder '" + given + "'"};
    fs::path partial;
    for (const fs::path& component : folder) {
        partial /= component;
        if (::mkdir(partial.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
            throw RequestFailure{contract::ExitStatus::badArgument,
                                 "--pictures: cannot create the folder '" + partial.string() +
                                     "': " + std::strerror(errno)};
        }
    }
    if (!fs::is_directory(folder, error)) {
        throw RequestFailure{contract::ExitStatus::badArgument,
                             "--pictures: '" + given + "' is not a folder"};
    }
    return folder;
}

/// Draws `entry` (the `index`-th) in every asked family and scheme into `folder`, with the
/// regions a tap on each picture opens, so the host answers taps from the picture on show.
std::vector<contract::AnsweredPicture> picturesOf(const ServedRequest& request,
                                                  const AnyTimelineEntry& entry, std::size_t index,
                                                  const std::vector<WidgetFamily>& families,
                                                  const fs::path& folder) {
    std::vector<contract::AnsweredPicture> pictures;
    for (WidgetFamily family : families) {
        for (ui::ColorScheme scheme : request.schemes) {
            const LaidOutWidget laidOut(request, entry, family, scheme);
            const fs::path file = folder / ("entry" + std::to_string(index) + "-" +
                                            contract::pictureName(family, scheme) + ".png");
            laidOut.writePicture(request, ui::ImageFormat::png, file, "--pictures");
            contract::AnsweredPicture picture;
            picture.family = family;
            picture.scheme = scheme;
            picture.file = file;
            picture.width = static_cast<int>(std::ceil(laidOut.canvas.size().width));
            picture.height = static_cast<int>(std::ceil(laidOut.canvas.size().height));
            picture.scale = request.scale;
            const ui::Redaction redaction = laidOut.paintOptions(request).redaction();
            picture.accessibilityLabel =
                foundation::joined(ui::shownTexts(laidOut.layout, redaction), ", ");
            if (const foundation::URL* url = laidOut.layout.widgetURL())
                picture.widgetURL = url->absoluteString();
            picture.links = ui::linkRegions(laidOut.layout, redaction);
            pictures.push_back(std::move(picture));
        }
    }
    return pictures;
}

/// The entry's snapshot as its own document gives it ({"date", "snapshot"}), parsed once;
/// null when the entry cannot be written as JSON.
Json snapshotOf(const AnyTimelineEntry& entry) {
    const std::optional<std::string> document = entry.document();
    if (!document) return nullptr;
    Json parsed = Json::parse(*document, nullptr, false);
    const auto snapshot = parsed.is_object() ? parsed.find("snapshot") : parsed.end();
    return snapshot != parsed.end() ? std::move(*snapshot) : Json(nullptr);
}

}  // namespace

RequestAnswer timeline(const ServedRequest& request, const WidgetConfiguration& widget,
                       std::ostream& err) {
    // Only a request with pictures draws: without them the drawing library is never loaded.
    const bool withPictures = request.picturesFolder.has_value();
    std::optional<fs::path> folder;
    if (withPictures) {
        requireRenderer();
        folder = preparedPicturesFolder(*request.picturesFolder);
    }
    std::optional<foundation::ReadingProblem> problem;
    const AnyTimeline timeline = [&] {
        if (!withPictures) return requireTimeline(widget, contextFor(request));
        // Only around the provider's call: the extension itself stays silent, and the host
        // says what the base services saw while it read its data.
        const foundation::DiagnosticRecorder recorder;
        AnyTimeline answered = requireTimeline(widget, contextFor(request));
        problem = recorder.problem();
        return answered;
    }();
    contract::TimelineAnswer answer;
    answer.kind = widget.kind;
    const std::vector<WidgetFamily> families =
        withPictures ? familiesFor(request, widget) : std::vector<WidgetFamily>{};
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        const AnyTimelineEntry& entry = timeline.entries[i];
        answer.entries.push_back({entry.date, snapshotOf(entry),
                                  withPictures ? picturesOf(request, entry, i, families, *folder)
                                               : std::vector<contract::AnsweredPicture>{}});
    }
    answer.reloadPolicy = timeline.policy;
    answer.snapshotProblem = problem;
    if (withPictures) reportMissingFonts(err);
    return {contract::timelineAnswerDocument(answer, withPictures
                                                         ? contract::TimelineForm::withPictures
                                                         : contract::TimelineForm::plain) +
            "\n"};
}

}  // namespace widgetkit::detail
