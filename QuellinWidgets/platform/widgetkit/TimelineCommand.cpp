// `timeline`: the provider's entries and reload policy as one JSON document. With --pictures,
// also a PNG of every entry in every asked family and scheme, named in the entry's document,
// and why the snapshot could not be read when it could not. Entries and pictures come from
// the one timeline the provider gave, so they always show the same reading of its data.

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "QuellinWidgets/platform/foundation/DiagnosticRecorder.hpp"
#include "QuellinWidgets/platform/ui/ShownTexts.hpp"
#include "QuellinWidgets/platform/widgetkit/EntryDocument.hpp"
#include "QuellinWidgets/platform/widgetkit/HostCommands.hpp"
#include "QuellinWidgets/platform/widgetkit/LaidOutWidget.hpp"

namespace widgetkit::detail {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateFolderMode = 0700;

/// The pictures folder as an absolute path, with every missing folder on the way created with
/// mode 0700: the pictures show what the app shares with its widget and no one else.
fs::path preparedPicturesFolder(const std::string& given) {
    std::error_code error;
    const fs::path folder = fs::absolute(given, error).lexically_normal();
    if (error) throw HostFailure{HostExitStatus::badArgument, "--pictures: cannot find the folder '" + given + "'"};
    fs::path partial;
    for (const fs::path& component : folder) {
        partial /= component;
        if (::mkdir(partial.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
            throw HostFailure{HostExitStatus::badArgument, "--pictures: cannot create the folder '" + partial.string() +
                                                               "': " + std::strerror(errno)};
        }
    }
    if (!fs::is_directory(folder, error)) {
        throw HostFailure{HostExitStatus::badArgument, "--pictures: '" + given + "' is not a folder"};
    }
    return folder;
}

/// Whole numbers as JSON integers, as people write sizes and scales.
Json number(double value) {
    if (std::nearbyint(value) == value && std::abs(value) < 1e15) return static_cast<std::int64_t>(value);
    return value;
}

Json problemDocument(const std::optional<foundation::ReadingProblem>& problem) {
    if (!problem) return nullptr;
    Json document{{"reason", foundation::readingProblemReasonNames.nameOf(problem->reason)},
                  {"message", problem->message}};
    if (problem->byte) document["byte"] = *problem->byte;
    if (problem->member) document["member"] = *problem->member;
    if (problem->expected) document["expected"] = *problem->expected;
    if (problem->size) document["size"] = *problem->size;
    return document;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string text;
    for (const std::string& piece : texts) text += (text.empty() ? "" : std::string(separator)) + piece;
    return text;
}

/// Draws `entry` (the `index`-th) in every asked family and scheme into `folder`; the list of
/// pictures for the entry's document.
Json picturesOf(const HostRequest& request, const AnyTimelineEntry& entry, std::size_t index,
                const std::vector<WidgetFamily>& families, const fs::path& folder) {
    Json pictures = Json::array();
    for (WidgetFamily family : families) {
        for (ui::ColorScheme scheme : request.schemes) {
            const LaidOutWidget laidOut(request, entry, family, scheme);
            const std::string_view schemeName = ui::colorSchemeNames.nameOf(scheme);
            const fs::path file = folder / ("entry" + std::to_string(index) + "-" + std::string(familyName(family)) +
                                            "-" + std::string(schemeName) + ".png");
            laidOut.writePicture(request, ui::ImageFormat::png, file, "--pictures");
            pictures.push_back(Json{
                {"family", familyName(family)},
                {"scheme", schemeName},
                {"file", file.string()},
                {"width", number(laidOut.canvas.size.width)},
                {"height", number(laidOut.canvas.size.height)},
                {"scale", number(request.scale)},
                {"accessibilityLabel", joined(ui::shownTexts(laidOut.view, laidOut.layout, request.redacted), ", ")},
            });
        }
    }
    return pictures;
}

}  // namespace

HostAnswer timeline(const HostRequest& request, const WidgetConfiguration& widget, std::ostream& err) {
    if (!request.picturesFolder) {
        const AnyTimeline timeline = requireTimeline(widget, contextFor(request));
        Json entries = Json::array();
        for (const AnyTimelineEntry& entry : timeline.entries) entries.push_back(entryDocument(entry));
        return {Json{{"entries", entries}, {"reloadAfter", reloadPolicyDocument(timeline.policy)}}.dump() + "\n"};
    }

    requireRenderer();
    const fs::path folder = preparedPicturesFolder(*request.picturesFolder);
    std::optional<foundation::ReadingProblem> problem;
    const AnyTimeline timeline = [&] {
        // Only around the provider's call: the extension itself stays silent, and the host
        // says what the base services saw while it read its data.
        const foundation::DiagnosticRecorder recorder;
        AnyTimeline answered = requireTimeline(widget, contextFor(request));
        problem = recorder.problem();
        return answered;
    }();
    const std::vector<WidgetFamily> families = familiesFor(request, widget);
    Json entries = Json::array();
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        Json entry = entryDocument(timeline.entries[i]);
        entry["pictures"] = picturesOf(request, timeline.entries[i], i, families, folder);
        entries.push_back(std::move(entry));
    }
    reportMissingFonts(err);
    return {Json{{"entries", entries},
                 {"reloadAfter", reloadPolicyDocument(timeline.policy)},
                 {"snapshotProblem", problemDocument(problem)}}
                .dump() +
            "\n"};
}

}  // namespace widgetkit::detail
