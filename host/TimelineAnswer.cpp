/*
 * Turns the extension's standard output into a `TimelineAnswer`, or into one sentence saying why
 * it is refused. Control runs from `readTimelineAnswer` down through entries to pictures, and the
 * helpers share no state: each gets a `where` or `what` prefix that places its message in the
 * document. A helper that meets a bad value throws `Refusal`, which ends the whole reading, so one
 * bad picture refuses the entire answer. Files on disk are looked at only after the JSON fields
 * describing them have been read.
 */
#include "host/TimelineAnswer.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>

namespace host {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A linear search in which the first match wins if a family and scheme come twice. The pointer
// leads into `pictures`, so it lasts only until that vector changes or the entry goes away.
const AnsweredPicture* AnsweredEntry::picture(std::string_view family, std::string_view scheme) const {
    for (const AnsweredPicture& candidate : pictures) {
        if (candidate.family == family && candidate.scheme == scheme) return &candidate;
    }
    return nullptr;
}

namespace {

/// A refusal of the answer, with the sentence that says why.
struct Refusal {
    // Not derived from `std::exception`, so `readTimelineAnswer` needs a catch of its own for it
    // and can pass the sentence on unchanged.
    std::string problem;
};

// The reference points into the parsed document and must not outlive it. `where` has to end in its
// own separator: "the answer " gives `the answer has no "entries"`.
const Json& member(const Json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) throw Refusal{where + "has no \"" + name + "\""};
    return *found;
}

std::string text(const Json& object, const char* name, const std::string& where) {
    const Json& value = member(object, name, where);
    if (!value.is_string()) throw Refusal{where + "\"" + name + "\" is not a text"};
    return value.get<std::string>();
}

double finiteNumber(const Json& value, const std::string& what) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) throw Refusal{what + " is not a finite number"};
    return value.get<double>();
}

int positiveInteger(const Json& object, const char* name, const std::string& where) {
    const Json& value = member(object, name, where);
    // The upper bound, 1048576, keeps the cast to `int` lossless. A number written as 3.0 is a
    // float to the JSON library and is refused, as is 0. An unsigned value too big for
    // `std::int64_t` wraps to a negative one and fails the first comparison.
    if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 || value.get<std::int64_t>() > 1 << 20) {
        throw Refusal{where + "\"" + name + "\" is not a positive whole number"};
    }
    return static_cast<int>(value.get<std::int64_t>());
}

bool startsLikePNG(const fs::path& file) {
    static constexpr std::array<char, 8> signature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    std::array<char, 8> start{};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than eight bytes, or one that cannot be opened, fails the read and counts as
    // no PNG. Only the signature is compared; the rest of the image is not decoded.
    return in.read(start.data(), start.size()) && start == signature;
}

void checkPictureFile(const fs::path& file, const fs::path& folder, const std::string& where) {
    if (!file.is_absolute()) throw Refusal{where + "names the picture '" + file.string() + "', not an absolute path"};
    std::error_code error;
    // Does not follow a link in the last path component, so a link keeps its own type here and is
    // refused below as not a regular file.
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || status.type() == fs::file_type::not_found) {
        throw Refusal{where + "names the picture '" + file.string() + "', which is missing"};
    }
    // The folder is the host's own; a picture elsewhere (or a link out of it) is none the
    // request made, and showing or copying it could expose any file the host can read.
    const fs::path parent = fs::canonical(file.parent_path(), error);
    // `folder` must already be canonical, since the paths are compared as they stand. With the
    // folder /tmp/p, /tmp/p/a/1.png is refused because its parent is /tmp/p/a, while
    // /tmp/p/../p/1.png resolves to the folder and passes.
    if (error || parent != folder) {
        throw Refusal{where + "names the picture '" + file.string() + "', outside the picture folder"};
    }
    // Comes before the file is opened: opening a named pipe for reading could block the host until
    // something writes to it.
    if (status.type() != fs::file_type::regular) {
        throw Refusal{where + "names the picture '" + file.string() + "', which is not a regular file"};
    }
    if (!startsLikePNG(file)) throw Refusal{where + "names the picture '" + file.string() + "', which is not a PNG file"};
}

AnsweredPicture readPicture(const Json& document, const fs::path& folder, const std::string& where) {
    if (!document.is_object()) throw Refusal{where + "has a picture that is not an object"};
    AnsweredPicture picture;
    picture.family = text(document, "family", where + "picture: ");
    picture.scheme = text(document, "scheme", where + "picture: ");
    // Family and scheme are read first so that later messages can name the picture, as in "entry
    // 0: picture F/S: ".
    const std::string here = where + "picture " + picture.family + "/" + picture.scheme + ": ";
    picture.file = text(document, "file", here);
    picture.width = positiveInteger(document, "width", here);
    picture.height = positiveInteger(document, "height", here);
    picture.scale = finiteNumber(member(document, "scale", here), here + "\"scale\"");
    picture.accessibilityLabel = text(document, "accessibilityLabel", here);
    checkPictureFile(picture.file, folder, here);
    return picture;
}

AnsweredEntry readEntry(const Json& document, std::size_t index, const PictureSettings& asked, const fs::path& folder) {
    const std::string where = "entry " + std::to_string(index) + ": ";
    if (!document.is_object()) throw Refusal{where + "is not an object"};
    AnsweredEntry entry;
    entry.date = foundation::Date{finiteNumber(member(document, "date", where), where + "\"date\"")};
    const Json& snapshot = member(document, "snapshot", where);
    if (!snapshot.is_object()) throw Refusal{where + "\"snapshot\" is not an object"};
    // Written out again from the parsed value, so spacing and member order may differ from the
    // extension's text.
    entry.snapshotDocument = snapshot.dump();
    const Json& pictures = member(document, "pictures", where);
    if (!pictures.is_array()) throw Refusal{where + "\"pictures\" is not a list"};
    for (const Json& picture : pictures) entry.pictures.push_back(readPicture(picture, folder, where));
    // Each asked family is needed in each asked scheme: two families and two schemes need four
    // pictures. Pictures beyond these are kept, but they must pass the same checks.
    for (const std::string& family : asked.families) {
        for (const std::string& scheme : asked.schemes) {
            if (entry.picture(family, scheme) == nullptr) {
                throw Refusal{where + "has no picture of " + family + " in " + scheme};
            }
        }
    }
    return entry;
}

ReloadPolicy readPolicy(const Json& value) {
    // Comparing with a string is false for a value of another type, so a number falls through to
    // the date below. A date written as a string is refused.
    if (value == "atEnd") return {ReloadPolicy::Kind::atEnd, {}};
    if (value == "never") return {ReloadPolicy::Kind::never, {}};
    if (value.is_number() && std::isfinite(value.get<double>())) {
        return {ReloadPolicy::Kind::after, foundation::Date{value.get<double>()}};
    }
    throw Refusal{"\"reloadAfter\" is neither a date nor \"atEnd\" nor \"never\""};
}

std::optional<std::int64_t> optionalInteger(const Json& object, const char* name) {
    const auto found = object.find(name);
    // A missing member and an explicit null mean the same: nothing. Only a value of the wrong type
    // is refused.
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_number_integer()) throw Refusal{std::string("snapshotProblem: \"") + name + "\" is not a whole number"};
    return found->get<std::int64_t>();
}

std::optional<std::string> optionalText(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw Refusal{std::string("snapshotProblem: \"") + name + "\" is not a text"};
    return found->get<std::string>();
}

std::optional<SnapshotProblem> readSnapshotProblem(const Json& answer) {
    const auto found = answer.find("snapshotProblem");
    if (found == answer.end() || found->is_null()) return std::nullopt;
    if (!found->is_object()) throw Refusal{"\"snapshotProblem\" is neither null nor an object"};
    SnapshotProblem problem;
    // The reason is kept as text without comparing it with the known names, so a new one does not
    // refuse the answer.
    problem.reason = text(*found, "reason", "snapshotProblem: ");
    problem.message = text(*found, "message", "snapshotProblem: ");
    problem.byte = optionalInteger(*found, "byte");
    problem.member = optionalText(*found, "member");
    problem.expected = optionalText(*found, "expected");
    problem.size = optionalInteger(*found, "size");
    return problem;
}

}  // namespace

TimelineAnswerReading readTimelineAnswer(std::string_view standardOutput, const PictureSettings& asked,
                                         const fs::path& pictureFolder) {
    TimelineAnswerReading reading;
    try {
        Json answer;
        try {
            answer = Json::parse(standardOutput);
        } catch (const Json::parse_error& error) {
            reading.problem = standardOutput.empty() ? "no answer on standard output"
                                                     : "not JSON (at byte " + std::to_string(error.byte) + ")";
            return reading;
        }
        if (!answer.is_object()) throw Refusal{"the answer is not a JSON object"};
        std::error_code error;
        // Resolved once for all pictures. If the given path ran through a link, comparing it
        // unresolved with a picture's resolved parent would refuse each picture.
        const fs::path folder = fs::canonical(pictureFolder, error);
        if (error) throw Refusal{"the picture folder " + pictureFolder.string() + " is gone"};

        TimelineAnswer result;
        const Json& entries = member(answer, "entries", "the answer ");
        if (!entries.is_array() || entries.empty()) throw Refusal{"\"entries\" is not a list of at least one entry"};
        // Entries keep the extension's order, and their dates are not required to ascend. Messages
        // count entries from 0.
        for (std::size_t i = 0; i < entries.size(); ++i) result.entries.push_back(readEntry(entries[i], i, asked, folder));
        result.reloadPolicy = readPolicy(member(answer, "reloadAfter", "the answer "));
        result.snapshotProblem = readSnapshotProblem(answer);
        // Set only once everything has been read, so a refusal midway leaves `answer` empty and
        // the caller never sees half a timeline.
        reading.answer = std::move(result);
    } catch (const Refusal& refusal) {
        reading.problem = refusal.problem;
    } catch (const std::exception& error) {
        // Reached by errors other than a refusal or a syntax error, such as the JSON library's
        // out-of-range exception for a number like 1e999.
        reading.problem = std::string("unreadable answer: ") + error.what();
    }
    return reading;
}

}  // namespace host
