#pragma once
// Copies of the built extension bundle and companion tool in folders of their own, with an
// Info.plist whose app-group entry the test chooses, for cases that need another Info
// dictionary or a bundle with a piece missing. The programs find their libraries and Info.plist
// beside themselves, so a copy behaves like an installed bundle.

#include <filesystem>
#include <string>

#include "support/TemporaryDirectory.hpp"

namespace e2e_support {

struct CopiedBundles {
    std::filesystem::path appex;  ///< holds quellin-widgets
    std::filesystem::path tool;   ///< holds quellin-snapshot
};

/// An Info.plist with `appGroupEntry` (raw plist XML for the QuellinAppGroup key, possibly empty).
inline std::string infoPlistWith(const std::string& appGroupEntry) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.quellin.test</string>)" +
           appGroupEntry + "</dict></plist>\n";
}

/// Copies both programs under `root` (inside `scratch`), each bundle with its own Info.plist.
inline CopiedBundles copyBundles(const testing_support::TemporaryDirectory& scratch,
                                 const std::string& root, const std::string& appGroupEntry) {
    namespace fs = std::filesystem;
    const fs::path appex = QUELLIN_APPEX_DIR, toolBundle = QUELLIN_TOOL_DIR;
    CopiedBundles bundles{scratch.path() / root / "QuellinWidgets.appex",
                          scratch.path() / root / "QuellinSnapshot.app"};
    fs::create_directories(bundles.appex);
    fs::create_directories(bundles.tool);
    for (const char* file : {"quellin-widgets", "libQuellinWidgets.so",
                             "libQuellinWidgetsDrawing.so", "libQuellinWidgetsLocale.so"}) {
        fs::copy_file(appex / file, bundles.appex / file);
    }
    fs::copy_file(toolBundle / "quellin-snapshot", bundles.tool / "quellin-snapshot");
    const std::string info = infoPlistWith(appGroupEntry);
    scratch.write(fs::relative(bundles.appex / "Info.plist", scratch.path()), info);
    scratch.write(fs::relative(bundles.tool / "Info.plist", scratch.path()), info);
    return bundles;
}

/// `message` with either bundle's folder written as "<bundle>": when an Info.plist names no app
/// group, the host's request and the tool each name their own bundle's file, and say the same
/// otherwise.
inline std::string withBundlesUnnamed(std::string message, const CopiedBundles& bundles) {
    for (const std::string& folder : {bundles.appex.string(), bundles.tool.string()}) {
        for (std::size_t at = message.find(folder); at != std::string::npos;
             at = message.find(folder, at)) {
            message.replace(at, folder.size(), "<bundle>");
        }
    }
    return message;
}

}  // namespace e2e_support
