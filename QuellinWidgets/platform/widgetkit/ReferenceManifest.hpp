#pragma once
// The manifest of a folder of reference pictures (`manifest.json`): what the sheet was drawn
// with, so that a verification draws the same set again (clock, locale, time zone, device,
// scale, families, schemes and the other drawing options, the document drawn), what decided
// the pixels besides (the drawing libraries and font files), and each variant with its
// picture's file, size in pixels and checksum. Read back strictly: a manifest that does not
// parse, or names a file outside its folder, is refused with the reason. Internal to the
// request server.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/ServedRequest.hpp"

namespace widgetkit::detail {

struct ReferenceManifest {
    static constexpr const char* kFileName = "manifest.json";
    /// The document a sheet of a document's entries was drawn from, copied beside the pictures.
    static constexpr const char* kSnapshotFileName = "snapshot.json";

    struct Picture {
        /// The variant's identity (`SheetVariant::key`) and its fields for people.
        std::string key;
        std::map<std::string, std::string> variant;
        /// The file's name in the manifest's folder; variants with identical pictures share one.
        std::string file;
        int width = 0;
        int height = 0;
        std::string checksum;
    };

    std::string kind;
    /// The request that draws the set again: everything a sheet is drawn with.
    ServedRequest settings;
    /// True when the sheet showed a document's entries (kept beside as `kSnapshotFileName`).
    bool drewDocument = false;
    std::map<std::string, std::string> drawnWith;
    std::vector<Picture> pictures;

    [[nodiscard]] std::string json() const;
};

struct ReferenceManifestReading {
    std::optional<ReferenceManifest> manifest;
    std::string problem;
};

/// The manifest in `folder`, its request pointed at the document kept there when there is one.
[[nodiscard]] ReferenceManifestReading readReferenceManifest(const std::filesystem::path& folder);

}  // namespace widgetkit::detail
