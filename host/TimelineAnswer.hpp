#pragma once
// The extension's answer to a timeline request with pictures, read and checked: each entry's
// date and the pictures of every family and scheme asked for (PNG files the extension wrote
// inside the folder the host named), the reload policy, and why the snapshot was refused if it
// was. This is the one place that reads the answer's JSON. Pure apart from looking at the files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuellinWidgets/platform/foundation/Date.hpp"
#include "host/PictureSettings.hpp"
#include "host/ReloadPolicy.hpp"

namespace host {

struct AnsweredPicture {
    std::string family, scheme;
    std::filesystem::path file;
    /// In points; the file has `scale` pixels per point.
    int width = 0, height = 0;
    double scale = 0;
    /// The picture's texts, for screen readers.
    std::string accessibilityLabel;
};

struct AnsweredEntry {
    foundation::Date date;
    /// The entry's snapshot as the extension wrote it: a JSON object.
    std::string snapshotDocument;
    std::vector<AnsweredPicture> pictures;

    /// The picture of `family` in `scheme`; nothing when the entry has none.
    [[nodiscard]] const AnsweredPicture* picture(std::string_view family, std::string_view scheme) const;
};

/// Why the widget shows the empty snapshot: the extension's diagnostic reading of the file.
struct SnapshotProblem {
    /// noFile, notRegularFile, tooLarge, notJSON, notAnObject, missingMember, nullMember,
    /// wrongType, noAppGroup or noContainer.
    std::string reason;
    /// One line for people.
    std::string message;
    std::optional<std::int64_t> byte;
    std::optional<std::string> member;
    std::optional<std::string> expected;
    std::optional<std::int64_t> size;

    friend bool operator==(const SnapshotProblem&, const SnapshotProblem&) = default;
};

struct TimelineAnswer {
    std::vector<AnsweredEntry> entries;
    ReloadPolicy reloadPolicy;
    std::optional<SnapshotProblem> snapshotProblem;
};

/// The answer, or what is wrong with it (one line for people).
struct TimelineAnswerReading {
    std::optional<TimelineAnswer> answer;
    std::string problem;
};

/// Reads the standard output of a timeline request that asked for `asked` pictures in
/// `pictureFolder`. An answer is refused when it is not the expected JSON, has no entries, or
/// lacks a picture asked for; and when a picture is not a PNG file (not a link) directly inside
/// `pictureFolder`, so the host never shows or copies a file the request did not make.
[[nodiscard]] TimelineAnswerReading readTimelineAnswer(std::string_view standardOutput, const PictureSettings& asked,
                                                       const std::filesystem::path& pictureFolder);

}  // namespace host
