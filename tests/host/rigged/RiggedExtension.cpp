// A stand-in for the extension's library, for testing the live host without the real widget:
// the rigged bundle holds the platform's launcher, which enters this library at NSExtensionMain
// as it enters the real one, in its sandbox. It answers `timeline --pictures DIR` as the extension
// does: one reading of the snapshot file, an entry now and one at the stale switch, a reload after
// 900 s, and a real PNG per entry, family and scheme. Each picture is one solid colour: red is the
// snapshot's progress, green is 255 on the stale entry, blue is 255 in the dark scheme, so tests
// can tell them apart. Its answer is written with the contract's writer, then bent as the rig says.
// `behaviour.json` in its folder rigs it: {"mode": "answer" | "crash" | "hang" | "allocate" |
// "garbage" | "missingPicture" | "outsidePicture" | "damagedPicture" | "foreignFamily" |
// "foreignScheme" | "wrongPictureSize" | "deepNesting" | "oversized" | "farDate" | "exit" |
// "floodOutput" | "swappedPicture" | "swappedFolder" | "textBomb" | "linkStorm" |
// "extremeFrames" | "manyEntries" | "attack" (see Attacks.hpp), "family": "..." (for
// foreignFamily), "entries": N (for manyEntries), "swap":
// "link" | "fifo" | "sparse" | "bomb" | "textBomb" and "linkTarget": "..." (for swappedPicture),
// "exitStatus": N, "delayMs": N, "allocateBytes": N, "reloadAfter": seconds after now | "atEnd" |
// "never", "kind": "..." (the widget's kind in the answer; QuellinRouteWidget without it),
// "snapshotProblem": {...}, "tapURL": "..." | null, "widgetURL": "...", "linkURL": "..."}.
// Every picture's left half is a link (linkURL), the rest opens widgetURL. Every run appends its
// process id and arguments as a JSON line to `requests.log` in its folder.

#include <cairo.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "contract/AnswerWriter.hpp"
#include "foundation/ISO8601.hpp"
#include "rigged/Attacks.hpp"
#include "support/PictureSwaps.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::map<std::string, std::pair<int, int>> kFamilySizes{{"systemSmall", {158, 158}},
                                                              {"systemMedium", {338, 158}},
                                                              {"accessoryInline", {234, 26}},
                                                              {"accessoryCircular", {72, 72}},
                                                              {"accessoryRectangular", {160, 72}}};

fs::path ownFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> option(const std::vector<std::string>& arguments,
                                  const std::string& name) {
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == name) return arguments[i + 1];
    }
    return std::nullopt;
}

std::vector<std::string> list(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) items.push_back(item);
    return items;
}

/// The snapshot file of the app group that Info.plist names, under XDG_DATA_HOME.
std::optional<fs::path> snapshotFile(const fs::path& bundle) {
    const std::string info = readText(bundle / "Info.plist");
    std::smatch match;
    if (!std::regex_search(info, match,
                           std::regex("<key>QuellinAppGroup</key>\\s*<string>([^<]*)</string>"))) {
        return std::nullopt;
    }
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome == nullptr) return std::nullopt;
    return fs::path(dataHome) / "group-containers" / match[1].str() / "WidgetSnapshot.json";
}

bool writePicture(const fs::path& file, int width, int height, double red, double green,
                  double blue) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, red, green, blue);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

int answerTimeline(const std::vector<std::string>& arguments, const Json& behaviour,
                   const fs::path& bundle) {
    const std::string mode = behaviour.value("mode", "answer");
    const fs::path folder = option(arguments, "--pictures").value_or("");
    const std::vector<std::string> families =
        list(option(arguments, "--family").value_or("systemSmall"));
    const std::vector<std::string> schemes = list(option(arguments, "--scheme").value_or("light"));
    const int scale = std::stoi(option(arguments, "--scale").value_or("2"));
    const std::optional<std::string> nowText = option(arguments, "--now");
    const double now =
        nowText ? foundation::dateFromISO8601(*nowText)->timeIntervalSinceReferenceDate : 0;

    // One reading of the snapshot file for the entries and their pictures.
    Json snapshot{{"updatedAt", -63114076800.0}, {"status", ""}, {"progress", 0}};
    Json problem = nullptr;
    const std::optional<fs::path> file = snapshotFile(bundle);
    if (!file) {
        problem = {{"reason", "noAppGroup"}, {"message", "no app group"}};
    } else if (!fs::exists(*file)) {
        problem = {{"reason", "noFile"}, {"message", "no snapshot file"}};
    } else {
        try {
            snapshot = Json::parse(readText(*file));
        } catch (const Json::parse_error& error) {
            problem = {{"reason", "notJSON"}, {"message", "not JSON"}, {"byte", error.byte}};
        }
    }
    if (behaviour.contains("snapshotProblem")) problem = behaviour["snapshotProblem"];

    std::vector<double> dates{now};
    const double updatedAt = snapshot.value("updatedAt", -63114076800.0);
    if (updatedAt + 120 > now) dates.push_back(updatedAt + 120);
    fs::create_directories(folder);
    contract::TimelineAnswer answer;
    answer.kind = behaviour.value("kind", "QuellinRouteWidget");
    for (std::size_t i = 0; i < dates.size(); ++i) {
        contract::AnsweredEntry entry{
            foundation::Date{dates[i]}, nlohmann::ordered_json(snapshot), {}};
        for (const std::string& family : families) {
            for (const std::string& scheme : schemes) {
                const auto [width, height] = kFamilySizes.at(family);
                const fs::path picture =
                    folder / ("entry" + std::to_string(i) + "-" + family + "-" + scheme + ".png");
                // A picture at twice the size its family has: more pixels than the host asked for.
                const int drawnScale = mode == "wrongPictureSize" ? 2 * scale : scale;
                if (!writePicture(picture, width * drawnScale, height * drawnScale,
                                  snapshot.value("progress", 0.0), i == 1 ? 1 : 0,
                                  scheme == "dark" ? 1 : 0)) {
                    std::cerr << "cannot write " << picture << '\n';
                    return 70;
                }
                contract::AnsweredPicture answered;
                answered.family = *contract::widgetFamilyNames.valueNamed(family);
                answered.scheme = *contract::colorSchemeNames.valueNamed(scheme);
                answered.file = picture;
                answered.width = width;
                answered.height = height;
                answered.scale = scale;
                answered.accessibilityLabel = "Rigged, " + snapshot.value("status", std::string());
                answered.widgetURL = behaviour.value("widgetURL", std::string("quellin://routes"));
                // The left half of every picture is a link of its own, so a click can tell the
                // link from the widget's URL.
                answered.links.push_back({"Rigged link",
                                          behaviour.value("linkURL", std::string("quellin://map")),
                                          {0, 0, width / 2.0, static_cast<double>(height)}});
                entry.pictures.push_back(std::move(answered));
            }
        }
        answer.entries.push_back(std::move(entry));
    }
    answer.reloadPolicy = {contract::ReloadPolicy::Kind::after, foundation::Date{now + 900}};
    if (behaviour.contains("reloadAfter")) {
        const Json& given = behaviour["reloadAfter"];
        if (given.is_number())
            answer.reloadPolicy.date = foundation::Date{now + given.get<double>()};
        if (given == "atEnd") answer.reloadPolicy = {contract::ReloadPolicy::Kind::atEnd, {}};
        if (given == "never") answer.reloadPolicy = {contract::ReloadPolicy::Kind::never, {}};
    }
    if (!problem.is_null()) {
        answer.snapshotProblem = foundation::ReadingProblem{
            *foundation::readingProblemReasonNames.valueNamed(problem.value("reason", "noFile")),
            problem.value("message", std::string()),
            std::nullopt,
            std::nullopt,
            std::nullopt,
            std::nullopt};
        if (problem.contains("byte"))
            answer.snapshotProblem->byte = problem["byte"].get<std::size_t>();
        if (problem.contains("member"))
            answer.snapshotProblem->member = problem["member"].get<std::string>();
        if (problem.contains("expected"))
            answer.snapshotProblem->expected = problem["expected"].get<std::string>();
        if (problem.contains("size"))
            answer.snapshotProblem->size = problem["size"].get<std::size_t>();
    }

    contract::AnsweredPicture& first = answer.entries[0].pictures[0];
    if (mode == "missingPicture") fs::remove(first.file);
    if (mode == "outsidePicture") first.file = bundle / "Info.plist";
    // A PNG's signature and a header that declares the right size but fails its checksum, and
    // nothing readable after them: a file that passes for the picture until someone decodes it.
    if (mode == "damagedPicture") {
        const std::string header = readText(first.file).substr(0, 29);
        std::ofstream(first.file, std::ios::binary | std::ios::trunc)
            << header << std::string(68, 'x');
    }
    if (mode == "farDate") answer.entries[0].date = foundation::Date{1e13};
    // What a process left behind could do to a picture or its folder, done before the answer
    // so the host meets it when it checks.
    if (mode == "swappedPicture") {
        const std::optional<testing_support::PictureSwap> swap =
            testing_support::pictureSwapNamed(behaviour.value("swap", std::string()));
        const std::optional<std::string> failed =
            swap ? testing_support::swapPicture(first.file, *swap,
                                                behaviour.value("linkTarget", std::string()))
                 : "no such swap";
        if (failed) {
            std::cerr << "rigged extension: " << *failed << '\n';
            return 70;
        }
    }
    if (mode == "textBomb") {
        for (const contract::AnsweredEntry& entry : answer.entries) {
            for (const contract::AnsweredPicture& picture : entry.pictures) {
                if (const auto failed = testing_support::swapPicture(
                        picture.file, testing_support::PictureSwap::textBomb, {})) {
                    std::cerr << "rigged extension: " << *failed << '\n';
                    return 70;
                }
            }
        }
    }
    // The folder moved away and a link to it in its place: every picture is still there
    // through the link, but not in the folder the host made.
    if (mode == "swappedFolder") {
        const fs::path moved = folder.string() + "-moved";
        if (const auto failed = testing_support::swapFolder(folder, moved, moved)) {
            std::cerr << "rigged extension: " << *failed << '\n';
            return 70;
        }
    }
    // 6,000 links over the whole widget and 6,000 of no size, on one picture.
    if (mode == "linkStorm") {
        for (int i = 0; i < 6000; ++i) {
            first.links.push_back(
                {"Storm",
                 "quellin://map",
                 {0, 0, static_cast<double>(first.width), static_cast<double>(first.height)}});
            first.links.push_back({"Calm", "quellin://routes", {10, 10, 0, 0}});
        }
    }
    // As many entries as "entries" asks, one a second from now, each naming the first entry's
    // pictures: a timeline far longer than any widget's, at the cost of a few bytes each.
    if (mode == "manyEntries") {
        const contract::AnsweredEntry model = answer.entries[0];
        answer.entries.clear();
        const auto count = behaviour.value("entries", std::size_t{0});
        for (std::size_t i = 0; i < count; ++i) {
            answer.entries.push_back(model);
            answer.entries.back().date = foundation::Date{now + static_cast<double>(i)};
        }
    }
    // Frames far outside every widget, as no layout makes them.
    if (mode == "extremeFrames") {
        for (contract::AnsweredEntry& entry : answer.entries) {
            for (contract::AnsweredPicture& picture : entry.pictures) {
                picture.links.push_back({"Far left", "quellin://map", {-3e9, 10, 1, 1}});
                picture.links.push_back(
                    {"Everywhere", "quellin://routes", {-1e308, -1e308, 1.7e308, 1.7e308}});
                picture.links.push_back({"Far below", "quellin://map", {5, 5e300, 1e300, 1}});
            }
        }
    }

    std::string document = contract::timelineAnswerDocument(answer);
    // A name the host did not ask for, such as a path out of its folder, in the first picture.
    const auto rename = [&document](const std::string& member, const std::string& name) {
        const std::string key = "\"" + member + "\":\"";
        const std::size_t start = document.find(key) + key.size();
        document.replace(start, document.find('"', start) - start, name);
    };
    if (mode == "foreignFamily")
        rename("family", behaviour.value("family", std::string("accessoryCircular")));
    if (mode == "foreignScheme") rename("scheme", "sepia");
    // Lists 400,000 deep in the snapshot, which the writer would never write.
    if (mode == "deepNesting") {
        const std::string marker = "\"snapshot\":{";
        document.insert(document.find(marker) + marker.size(),
                        "\"deep\":" + std::string(400'000, '[') + std::string(400'000, ']') + ",");
    }
    // The answer, then more blank space than any answer may have.
    if (mode == "oversized") document.append(std::size_t{9} << 20, ' ');
    std::cout << document << '\n';
    return 0;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] int NSExtensionMain(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const fs::path bundle = ownFolder();
    {
        std::ofstream log(bundle / "requests.log", std::ios::app);
        log << Json{{"pid", ::getpid()}, {"arguments", arguments}}.dump() << '\n';
    }
    Json behaviour = Json::object();
    if (fs::exists(bundle / "behaviour.json"))
        behaviour = Json::parse(readText(bundle / "behaviour.json"));
    const std::string mode = behaviour.value("mode", "answer");
    if (behaviour.contains("delayMs")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(behaviour["delayMs"].get<int>()));
    }

    if (mode == "crash") {
        prctl(PR_SET_DUMPABLE, 0);  // no core file for an intended crash
        std::raise(SIGSEGV);
    }
    if (mode == "hang") {
        for (;;) pause();
    }
    if (mode == "allocate") {
        const std::size_t bytes = behaviour.value("allocateBytes", std::size_t{64} << 20);
        // Touched page by page through a volatile pointer, so the memory is really the
        // process's own and the compiler cannot leave it out.
        volatile char* memory = static_cast<char*>(std::malloc(bytes));
        for (std::size_t at = 0; at < bytes; at += 4096) memory[at] = 1;
        for (;;) pause();
    }
    if (mode == "garbage") {
        std::cout << "this is not the answer you are looking for\n";
        return 0;
    }
    if (mode == "floodOutput") {
        const std::string line(1 << 16, ' ');
        for (;;) std::cout << line;
    }
    if (mode == "attack") {
        if (const int status = rigged::runAttack(behaviour); status != rigged::kAnswer)
            return status;
    }
    if (mode == "exit") {
        std::cerr << "rigged extension: failing on purpose\n";
        return behaviour.value("exitStatus", 3);
    }
    if (!arguments.empty() && arguments[0] == "tap") {
        const Json url = behaviour.value("tapURL", Json("quellin://routes"));
        if (url.is_null()) return 1;
        std::cout << url.get<std::string>() << '\n';
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "timeline")
        return answerTimeline(arguments, behaviour, bundle);
    std::cerr << "rigged extension: unknown request\n";
    return 2;
}
