#pragma once
// What `preview --verify` found, for people (an HTML page) and machines (JSON): every variant
// compared with its reference, and for each that differs, the reference, the picture drawn now
// and the diff side by side, with the share of its pixels that differ; and what changed in the
// drawing libraries or fonts since the references were made. A value; the writers are pure.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace widgetkit::detail {

struct VerifyReport {
    enum class Status {
        match,
        /// Some pixels are further from the reference's than the tolerance allows.
        mismatch,
        /// The picture drawn now has another size than the reference.
        sizeChanged,
        /// The reference file is missing or is no PNG file.
        referenceUnreadable,
        /// The sheet draws this variant now, but the references have none.
        unrecorded,
        /// The references have this variant, but the sheet no longer draws it.
        notDrawn,
    };
    struct Picture {
        std::map<std::string, std::string> variant;
        std::string referenceFile;
        Status status = Status::match;
        std::size_t differingPixels = 0;
        double share = 0;
        int largestDifference = 0;
        /// The files of the report's folder, for a picture that does not match.
        std::string reference, actual, diff;
        /// Where the differing pixels lie, in pixels: x, y, width, height.
        std::optional<std::vector<double>> differingArea;
    };

    std::string references;
    int tolerance = 0;
    std::vector<Picture> pictures;
    /// "freetype: 2.12.1, now 2.13.0", for each component of the drawing that changed.
    std::vector<std::string> changedComponents;

    [[nodiscard]] std::size_t mismatches() const;
    [[nodiscard]] bool passed() const { return mismatches() == 0; }
    [[nodiscard]] std::string json() const;
    [[nodiscard]] std::string html() const;
};

}  // namespace widgetkit::detail
