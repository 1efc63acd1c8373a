#pragma once
// Snapshot files and bundles the widget cannot use, each with the reason the extension gives
// for showing the empty snapshot and the details that reason carries: the one table that the
// extension's request, the companion tool and the live host are all tested against, so that
// they never drift apart in what they cover. Needs QUELLIN_APPEX_DIR, QUELLIN_TOOL_DIR and
// QUELLIN_APP_GROUP of the build.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/CopiedBundles.hpp"
#include "support/HostilePropertyLists.hpp"
#include "support/TemporaryDirectory.hpp"

namespace e2e_support {

/// A route in progress, reported at 2025-12-15T14:00:00Z, as the app writes it.
inline const std::string kRunningSnapshot =
    R"({"updatedAt":787500000,"status":"Spoofing","routeState":"running","hasRoute":true,)"
    R"("distance":"2.40 km","mode":"Walk","progress":0.35,"remaining":900,"appearance":"system"})";

struct UnusableSnapshot {
    enum class Setup {
        document,   ///< `content` is the file's content
        noFile,     ///< no file at all
        folder,     ///< a folder where the file should be
        fifo,       ///< a FIFO where the file should be
        infoPlist,  ///< a valid file, but bundles whose Info.plist has `content` as the app-group
                    ///< entry
        infoPlistFile,  ///< a valid file, but bundles whose Info.plist is `content`
    };

    const char* name;
    Setup setup;
    std::string content;
    const char* reason;
    /// The detail members the problem carries besides "reason" and "message".
    nlohmann::json details;
};

/// The running snapshot with one member's value replaced (given as JSON text), or removed.
inline std::string runningSnapshotWith(const std::string& key, const char* value) {
    nlohmann::json snapshot = nlohmann::json::parse(kRunningSnapshot);
    if (value == nullptr) {
        snapshot.erase(key);
    } else {
        snapshot[key] = nlohmann::json::parse(value);
    }
    return snapshot.dump();
}

inline std::vector<UnusableSnapshot> unusableSnapshots() {
    using Setup = UnusableSnapshot::Setup;
    using nlohmann::json;
    const std::string& running = kRunningSnapshot;
    const std::string cutShort = running.substr(0, running.size() - 1);
    std::string oversized = running;
    oversized.resize(16385, ' ');  // still a valid document, one byte over the limit
    return {
        {"not JSON", Setup::document, "{not json", "notJSON", {{"byte", 2}}},
        {"an empty file", Setup::document, "", "notJSON", {{"byte", 0}}},
        {"cut short", Setup::document, cutShort, "notJSON", {{"byte", cutShort.size()}}},
        {"text after the document",
         Setup::document,
         running + "\n}",
         "notJSON",
         {{"byte", running.size() + 1}}},
        // 0xC3 opens a two-byte sequence; the "(" after it is the byte that breaks it.
        {"ill-formed UTF-8",
         Setup::document,
         R"({"status":")"
         "\xc3\x28"
         R"("})",
         "notJSON",
         {{"byte", 12}}},
        {"a top-level array", Setup::document, "[" + running + "]", "notAnObject", json::object()},
        {"a bare string", Setup::document, R"("Spoofing")", "notAnObject", json::object()},
        {"appearance missing",
         Setup::document,
         runningSnapshotWith("appearance", nullptr),
         "missingMember",
         {{"member", "appearance"}}},
        {"status null",
         Setup::document,
         runningSnapshotWith("status", "null"),
         "nullMember",
         {{"member", "status"}, {"expected", "string"}}},
        {"hasRoute as 1",
         Setup::document,
         runningSnapshotWith("hasRoute", "1"),
         "wrongType",
         {{"member", "hasRoute"}, {"expected", "boolean"}}},
        {"remaining as text",
         Setup::document,
         runningSnapshotWith("remaining", R"("900")"),
         "wrongType",
         {{"member", "remaining"}, {"expected", "number or null"}}},
        {"updatedAt as a date text",
         Setup::document,
         runningSnapshotWith("updatedAt", R"("2025-12-15T14:00:00Z")"),
         "wrongType",
         {{"member", "updatedAt"}, {"expected", "number"}}},
        {"progress as an array",
         Setup::document,
         runningSnapshotWith("progress", "[0.35]"),
         "wrongType",
         {{"member", "progress"}, {"expected", "number"}}},
        {"one byte over the limit", Setup::document, oversized, "tooLarge", {{"size", 16385}}},
        {"no file", Setup::noFile, "", "noFile", json::object()},
        {"a folder", Setup::folder, "", "notRegularFile", json::object()},
        {"a FIFO", Setup::fifo, "", "notRegularFile", json::object()},
        {"no app group in Info.plist", Setup::infoPlist, "", "noAppGroup", json::object()},
        {"an app group that is a number", Setup::infoPlist,
         "<key>QuellinAppGroup</key><integer>7</integer>", "noAppGroup", json::object()},
        {"an app group in the wrong case", Setup::infoPlist,
         "<key>QuellinAppGroup</key><string>Group.e2e</string>", "noAppGroup", json::object()},
        {"an unexpanded app group", Setup::infoPlist,
         "<key>QuellinAppGroup</key><string>group.$(TEAM)</string>", "noAppGroup", json::object()},
        {"an app group with a slash", Setup::infoPlist,
         "<key>QuellinAppGroup</key><string>group.e2e/x</string>", "noContainer", json::object()},
        // Each names the build's app group beside what no real Info.plist holds (nesting and
        // sharing past the bounds, a key libplist cannot hand out): read as they are, they
        // ended the process reading them.
        {"a binary Info.plist nesting arrays 100,000 deep", Setup::infoPlistFile,
         testing_support::nestedBinaryInfo(100'000, QUELLIN_APP_GROUP), "noAppGroup",
         json::object()},
        {"a binary Info.plist whose arrays hold the next one twice, 40 times", Setup::infoPlistFile,
         testing_support::sharedBinaryInfo(40, QUELLIN_APP_GROUP), "noAppGroup", json::object()},
        {"a binary Info.plist with a key of one NUL character", Setup::infoPlistFile,
         testing_support::nulKeyBinaryInfo(QUELLIN_APP_GROUP), "noAppGroup", json::object()},
    };
}

/// The snapshot file of the build's app group under `dataHome`.
[[nodiscard]] inline std::filesystem::path snapshotFileIn(const std::filesystem::path& dataHome) {
    return dataHome / "group-containers" / QUELLIN_APP_GROUP / "WidgetSnapshot.json";
}

/// Puts `unusable` in place under `dataHome`, with bundle copies (when it needs them) under
/// `bundleRoot`, both inside `scratch`; returns the bundles to run: the built ones, or copies
/// with the case's Info.plist.
inline CopiedBundles arrange(const UnusableSnapshot& unusable,
                             const testing_support::TemporaryDirectory& scratch,
                             const std::filesystem::path& dataHome, const std::string& bundleRoot) {
    namespace fs = std::filesystem;
    using Setup = UnusableSnapshot::Setup;
    CopiedBundles bundles{QUELLIN_APPEX_DIR, QUELLIN_TOOL_DIR};
    const fs::path file = snapshotFileIn(dataHome);
    fs::create_directories(file.parent_path());
    switch (unusable.setup) {
        case Setup::document:
            scratch.write(fs::relative(file, scratch.path()), unusable.content);
            break;
        case Setup::noFile:
            break;
        case Setup::folder:
            fs::create_directories(file);
            break;
        case Setup::fifo:
            if (mkfifo(file.c_str(), 0600) != 0) {
                throw std::runtime_error("mkfifo " + file.string() + ": " + std::strerror(errno));
            }
            break;
        case Setup::infoPlist:
            scratch.write(fs::relative(file, scratch.path()), kRunningSnapshot);
            bundles = copyBundles(scratch, bundleRoot, unusable.content);
            break;
        case Setup::infoPlistFile:
            scratch.write(fs::relative(file, scratch.path()), kRunningSnapshot);
            bundles = copyBundles(scratch, bundleRoot, "");
            for (const fs::path& folder : {bundles.appex, bundles.tool})
                scratch.write(fs::relative(folder / "Info.plist", scratch.path()),
                              unusable.content);
            break;
    }
    return bundles;
}

}  // namespace e2e_support
