#pragma once
// The extension's answer to a timeline request, as values: each entry's date and snapshot, and
// with pictures, the pictures of every family and scheme asked for (PNG files the extension
// wrote inside the folder the host named, and once the host has read them, their bytes) with
// the links each picture shows; the reload policy; and why the snapshot was refused if it was.
// Plain values; `AnswerWriter` and `AnswerReader` turn them into the JSON document and back.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "contract/ColorScheme.hpp"
#include "contract/PictureBytes.hpp"
#include "contract/Point.hpp"
#include "contract/ReloadPolicy.hpp"
#include "contract/WidgetFamily.hpp"
#include "foundation/Date.hpp"
#include "foundation/ReadingProblem.hpp"

namespace contract {

/// A rectangle in points from the widget's top-leading corner.
struct Frame {
    double x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] constexpr bool contains(double pointX, double pointY) const {
        return pointX >= x && pointX < x + width && pointY >= y && pointY < y + height;
    }
    friend bool operator==(const Frame&, const Frame&) = default;
};

/// A region of a picture that opens `url` when tapped.
struct LinkRegion {
    /// The texts the link shows, for screen readers.
    std::string label;
    std::string url;
    Frame frame;

    friend bool operator==(const LinkRegion&, const LinkRegion&) = default;
};

/// The URL a tap at (x, y) points opens on a picture with these `links` (outermost first) and
/// this widget URL, the widget's own shape aside: the last region holding the point, which is
/// the innermost link there, else the widget's URL. The one rule for taps: the extension answers
/// its `tap` command by it and the host answers clicks on a picture by it.
[[nodiscard]] std::optional<std::string> urlAt(const std::vector<LinkRegion>& links,
                                               const std::optional<std::string>& widgetURL,
                                               double x, double y);

struct AnsweredPicture {
    WidgetFamily family = WidgetFamily::systemSmall;
    ColorScheme scheme = ColorScheme::light;
    std::filesystem::path file;
    /// The file's bytes as the reader checked them: what the host shows, never the file again.
    PictureBytes bytes;
    /// In points; the file has `scale` pixels per point.
    int width = 0, height = 0;
    double scale = 0;
    /// The picture's texts, for screen readers.
    std::string accessibilityLabel;
    /// What a tap anywhere else on the widget opens; nothing: a tap there opens nothing.
    std::optional<std::string> widgetURL;
    /// Outermost first: where links nest, the innermost comes last and wins a tap.
    std::vector<LinkRegion> links;

    /// The URL a tap at (x, y) points opens, the widget's own shape aside (`contract::urlAt`).
    [[nodiscard]] std::optional<std::string> urlAt(double x, double y) const;

    friend bool operator==(const AnsweredPicture&, const AnsweredPicture&) = default;
};

struct AnsweredEntry {
    foundation::Date date;
    /// The entry's snapshot as the extension read it, in the snapshot file's format: a JSON
    /// object, parsed once with the answer and written out as it is; null when the entry has no
    /// JSON form.
    nlohmann::ordered_json snapshot;
    /// Empty in the answer to a request without pictures.
    std::vector<AnsweredPicture> pictures;

    /// The picture of `family` in `scheme`; nothing when the entry has none.
    [[nodiscard]] const AnsweredPicture* picture(WidgetFamily family, ColorScheme scheme) const;

    friend bool operator==(const AnsweredEntry&, const AnsweredEntry&) = default;
};

struct TimelineAnswer {
    /// The kind of the widget the timeline is for, as its declaration gives it: what a companion
    /// app names when it asks the host to reload that widget.
    std::string kind;
    std::vector<AnsweredEntry> entries;
    ReloadPolicy reloadPolicy;
    /// Why the widget shows the empty snapshot: the base services' reading of the file, as the
    /// extension saw it; nothing when the snapshot was read.
    std::optional<foundation::ReadingProblem> snapshotProblem;

    friend bool operator==(const TimelineAnswer&, const TimelineAnswer&) = default;
};

}  // namespace contract
