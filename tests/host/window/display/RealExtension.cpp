#include "display/RealExtension.hpp"

#include "support/ChildProcess.hpp"

namespace window_tests {

using nlohmann::json;

json runningRoute(const std::string& appearance) {
    return json{{"updatedAt", kStartSeconds}, {"status", "Spoofing"},  {"routeState", "running"},
                {"hasRoute", true},           {"distance", "2.40 km"}, {"mode", "Walk"},
                {"progress", 0.35},           {"remaining", 900},      {"appearance", appearance}};
}

std::optional<std::string> writeSnapshot(const json& snapshot, const Environment& environment) {
    const testing_support::ProcessResult written = testing_support::runProcess(
        {kSnapshotTool.string(), "write"}, environment, snapshot.dump());
    if (written.exitStatus == 0) return std::nullopt;
    return "quellin-snapshot write: " + std::to_string(written.exitStatus) + ": " +
           written.standardError;
}

std::optional<testing_support::PngImage> referencePicture(const std::string& family,
                                                          const std::string& scheme, int scale,
                                                          const std::string& now,
                                                          const std::filesystem::path& folder,
                                                          const Environment& environment) {
    const std::filesystem::path file = folder / ("reference-" + family + "-" + scheme + ".png");
    const testing_support::ProcessResult drawn = testing_support::runProcess(
        {(kAppex / "quellin-widgets").string(), "render", "--family", family, "--format", "png",
         "--scheme", scheme, "--scale", std::to_string(scale), "--now", now, "--locale", kLocale,
         "--time-zone", kTimeZone, "--out", file.string()},
        environment);
    if (drawn.exitStatus != 0) return std::nullopt;
    return testing_support::PngImage::read(file);
}

std::optional<drawing_tests::Frame> linkFrame(const std::string& family, const std::string& url,
                                              const std::string& now,
                                              const Environment& environment,
                                              const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{(kAppex / "quellin-widgets").string(),
                                       "render",
                                       "--family",
                                       family,
                                       "--format",
                                       "tree",
                                       "--now",
                                       now,
                                       "--locale",
                                       kLocale,
                                       "--time-zone",
                                       kTimeZone};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const testing_support::ProcessResult laidOut =
        testing_support::runProcess(arguments, environment);
    if (laidOut.exitStatus != 0) return std::nullopt;
    const json document = json::parse(laidOut.standardOutput, nullptr, false);
    if (document.is_discarded() || !document.contains("tree")) return std::nullopt;
    const json* link = drawing_tests::findNode(document["tree"], drawing_tests::linkTo(url));
    if (link == nullptr) return std::nullopt;
    return drawing_tests::frameOf(*link);
}

}  // namespace window_tests
