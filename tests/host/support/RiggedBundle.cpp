#include "support/RiggedBundle.hpp"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/TemporaryDirectory.hpp"

namespace testing_support {

namespace fs = std::filesystem;

RiggedBundle::RiggedBundle(const fs::path& folder, const std::string& appGroup)
    : folder_(folder), appGroup_(appGroup) {
    fs::create_directories(folder_);
    fs::copy_file(QUELLIN_RIGGED_LAUNCHER, launcher(), fs::copy_options::overwrite_existing);
    fs::copy_file(QUELLIN_RIGGED_EXTENSION, folder_ / "libQuellinWidgets.so",
                  fs::copy_options::overwrite_existing);
    std::ofstream info(folder_ / "Info.plist");
    info << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>CFBundleIdentifier</key><string>com.quellin.rigged</string>)";
    if (!appGroup.empty()) info << "<key>QuellinAppGroup</key><string>" << appGroup << "</string>";
    info << "</dict></plist>\n";
}

fs::path RiggedBundle::snapshotFile(const fs::path& dataHome) const {
    return dataHome / "group-containers" / appGroup_ / "WidgetSnapshot.json";
}

void RiggedBundle::rig(const nlohmann::json& behaviour) const {
    replaceFileAtomically(folder_ / "behaviour.json", behaviour.dump());
}

std::vector<RiggedBundle::Run> RiggedBundle::runs() const {
    std::vector<Run> runs;
    std::istringstream lines(readFile(folder_ / "requests.log"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const nlohmann::json run = nlohmann::json::parse(line);
        runs.push_back({run["pid"].get<int>(), run["arguments"].get<std::vector<std::string>>()});
    }
    return runs;
}

fs::path RiggedBundle::writeWrapperWithoutExec(const std::string& name) const {
    const fs::path wrapper = folder_ / name;
    {
        std::ofstream script(wrapper);
        // The launcher is named relative to the script, so a copied bundle still works; the
        // line after it keeps the shell waiting as the launcher's parent.
        script
            << "#!/bin/sh\n\"$(dirname \"$0\")/quellin-widgets\" \"$@\"\nstatus=$?\nexit $status\n";
    }
    fs::permissions(wrapper, fs::perms::owner_all, fs::perm_options::replace);
    return wrapper;
}

void replaceFileAtomically(const fs::path& file, std::string_view contents) {
    fs::create_directories(file.parent_path());
    // The temporary file sits in the target's own folder because a rename replaces a file in one
    // step only within a file system. For behaviour.json and process 4711 it is
    // .behaviour.json.4711, so two processes writing the same target do not share it.
    std::string besideName = ".";
    besideName.append(file.filename().string()).append(".").append(std::to_string(::getpid()));
    const fs::path beside = file.parent_path() / besideName;
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        if (!out) throw std::runtime_error("cannot write " + beside.string());
    }
    // The block above has closed the stream by now, so its buffered bytes are written out;
    // renaming earlier could show readers a short file.
    fs::rename(beside, file);
}

std::string snapshotDocument(double updatedAt, double progress, const std::string& status) {
    return nlohmann::json{
        {"updatedAt", updatedAt}, {"status", status},      {"routeState", "running"},
        {"hasRoute", true},       {"distance", "2.40 km"}, {"mode", "Walk"},
        {"progress", progress},   {"remaining", 900},      {"appearance", "system"}}
        .dump();
}

}  // namespace testing_support
