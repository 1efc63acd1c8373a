#include "contract/AnswerReader.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "contract/AnswerLimits.hpp"
#include "contract/ColorScheme.hpp"
#include "contract/FamilySizes.hpp"
#include "contract/PictureFileReader.hpp"
#include "foundation/URL.hpp"

namespace contract {

namespace fs = std::filesystem;
// In the order the extension wrote it: the snapshot goes on to the host's events as it came.
using Json = nlohmann::ordered_json;

namespace {

/// A refusal of the answer, with the sentence that says why.
struct Refusal {
    std::string problem;
};

/// Counts how deep the document nests as the parser meets it, and stops the parse one level
/// past the limit, so no deep tree is ever built (nor torn down recursively).
class NestingCounter : public nlohmann::json_sax<Json> {
  public:
    explicit NestingCounter(std::size_t limit) : limit_(limit) {}

    [[nodiscard]] std::size_t deepest() const { return deepest_; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return opened(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return closed(); }
    bool start_array(std::size_t) override { return opened(); }
    bool end_array() override { return closed(); }
    // Reached for malformed text, but not when opened() ends the parse by returning false. That is
    // why nestingDepth looks at deepest() before it looks at failed().
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed_ = true;
        return false;
    }
    [[nodiscard]] bool failed() const { return failed_; }

  private:
    // Objects and lists count alike. The new level is recorded before it is judged: with a limit
    // of 16, the 17th open level sets deepest_ to 17 and then returns false, which ends the parse.
    // So deepest() can pass the limit by one at most.
    bool opened() {
        deepest_ = std::max(deepest_, ++depth_);
        return depth_ <= limit_;
    }
    bool closed() {
        --depth_;
        return true;
    }

    std::size_t limit_;
    std::size_t depth_ = 0;
    std::size_t deepest_ = 0;
    bool failed_ = false;
};

/// The member `name` of `object`; a mutable one for what is taken out of the answer's tree.
template <class Object>
auto& member(Object& object, const char* name, const std::string& where) {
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
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw Refusal{what + " is not a finite number"};
    return value.get<double>();
}

foundation::Date answerDate(const Json& value, const std::string& what) {
    const double seconds = finiteNumber(value, what);
    // The range includes its start but not its end: 252423993600, the first second of the year
    // 10000, is refused.
    if (!isAnswerDate(seconds)) throw Refusal{what + " lies outside the years 1 to 9999"};
    return foundation::Date{seconds};
}

/// A JSON integer that a 64-bit signed number holds; nothing for any other value, such as an
/// unsigned one past its range, which a plain conversion would wrap to a negative one.
std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

int wholePoints(const Json& object, const char* name, const std::string& where) {
    const std::optional<std::int64_t> value = wholeNumber(member(object, name, where));
    if (!value || *value <= 0 || *value > 1 << 20)
        throw Refusal{where + "\"" + name + "\" is not a positive whole number"};
    return static_cast<int>(*value);
}

/// A URL as a link may carry one: short, without control characters, and a URL.
std::string linkURL(const Json& value, const std::string& what) {
    if (!value.is_string()) throw Refusal{what + " is not a text"};
    const std::string url = value.get<std::string>();
    // The cast matters where char is signed: a byte of 0x80 or more, as in UTF-8 text, would
    // otherwise be negative and count as a control character.
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
    });
    // The limit is in bytes, not characters, and a URL of exactly 2048 still passes. The cheap
    // tests run first, so the URL parser is not given an overlong text.
    if (url.size() > kURLByteLimit || control || !foundation::URL::fromString(url)) {
        throw Refusal{what + " is not a URL"};
    }
    return url;
}

Frame frameOf(const Json& value, const std::string& where) {
    if (!value.is_object()) throw Refusal{where + "\"frame\" is not an object"};
    Frame frame{finiteNumber(member(value, "x", where), where + "x"),
                finiteNumber(member(value, "y", where), where + "y"),
                finiteNumber(member(value, "width", where), where + "width"),
                finiteNumber(member(value, "height", where), where + "height")};
    if (frame.width < 0 || frame.height < 0) throw Refusal{where + "\"frame\" has a negative size"};
    return frame;
}

/// `frame` cut to a widget of `width` x `height` points. A tap lands on the widget only, so
/// what lies beyond it opens nothing either way; cut, every later use of the numbers (a button
/// laid over the link, a point the keyboard taps) stays within the widget. A frame already
/// inside is kept exactly, so reading an answer twice gives the same frames.
Frame cutToWidget(const Frame& frame, double width, double height) {
    const auto cutSide = [](double& origin, double& length, double widget) {
        if (origin >= 0 && origin <= widget && length <= widget - origin) return;
        const double end = std::clamp(origin + length, 0.0, widget);
        origin = std::clamp(origin, 0.0, widget);
        length = std::min(std::max(end - origin, 0.0), widget - origin);
    };
    Frame cut = frame;
    cutSide(cut.x, cut.width, width);
    cutSide(cut.y, cut.height, height);
    return cut;
}

std::vector<LinkRegion> linksOf(const Json& picture, const AnsweredPicture& answered,
                                const std::string& where) {
    const Json& links = member(picture, "links", where);
    if (!links.is_array()) throw Refusal{where + "\"links\" is not a list"};
    if (links.size() > kLinkLimit) {
        throw Refusal{where + "has " + std::to_string(links.size()) + " links, more than the " +
                      std::to_string(kLinkLimit) + " a widget can hold"};
    }
    std::vector<LinkRegion> regions;
    for (const Json& link : links) {
        if (!link.is_object()) throw Refusal{where + "has a link that is not an object"};
        const std::string here = where + "link " + std::to_string(regions.size()) + ": ";
        regions.push_back(LinkRegion{text(link, "label", here),
                                     linkURL(member(link, "url", here), here + "\"url\""),
                                     cutToWidget(frameOf(member(link, "frame", here), here),
                                                 answered.width, answered.height)});
    }
    return regions;
}

/// The bytes of the picture's file, read once through `files`: the file must be named directly
/// inside the picture folder, whose path the request gave.
PictureBytes checkedBytes(const AnsweredPicture& picture, const fs::path& folder,
                          PictureFileReader& files, const std::string& where) {
    const fs::path& file = picture.file;
    const std::string named = where + "names the picture '" + file.string() + "', ";
    if (!file.is_absolute()) throw Refusal{named + "not an absolute path"};
    // Judged on the name alone, never by resolving it: the folder is opened through the
    // descriptor the host kept, so neither a link nor a folder swapped in since can lead the
    // host to a file elsewhere, which showing or copying could expose.
    const fs::path normal = file.lexically_normal();
    if (normal.parent_path() != folder || !normal.has_filename())
        throw Refusal{named + "outside the picture folder"};
    // The header decides what a decoder would allocate: a picture of another size is refused
    // before anyone decodes it.
    const PixelSize expected{static_cast<long>(std::ceil(picture.width * picture.scale)),
                             static_cast<long>(std::ceil(picture.height * picture.scale))};
    std::variant<PictureBytes, std::string> read = files.read(normal.filename().string(), expected);
    if (std::string* problem = std::get_if<std::string>(&read)) throw Refusal{named + *problem};
    return std::get<PictureBytes>(std::move(read));
}

template <typename Value>
bool contains(const std::vector<Value>& values, Value value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

/// The names refusals give.
std::string familyName(WidgetFamily family) {
    return std::string(widgetFamilyNames.nameOf(family));
}
std::string schemeName(ColorScheme scheme) {
    return std::string(colorSchemeNames.nameOf(scheme));
}

AnsweredPicture readPicture(const Json& document, const PictureSettings& asked,
                            const fs::path& folder, PictureFileReader& files,
                            const std::string& where) {
    if (!document.is_object()) throw Refusal{where + "has a picture that is not an object"};
    AnsweredPicture picture;
    const std::optional<WidgetFamily> family =
        widgetFamilyNames.valueNamed(text(document, "family", where + "picture: "));
    const std::optional<ColorScheme> scheme =
        colorSchemeNames.valueNamed(text(document, "scheme", where + "picture: "));
    // Only what the host asked for goes on: the names become file names in the output folder.
    if (!family || !contains(asked.families, *family)) {
        throw Refusal{where + "has a picture of a family that was not asked for"};
    }
    if (!scheme || !contains(asked.schemes, *scheme)) {
        throw Refusal{where + "has a picture in a scheme that was not asked for"};
    }
    picture.family = *family;
    picture.scheme = *scheme;
    const std::string here =
        where + "picture " + familyName(picture.family) + "/" + schemeName(picture.scheme) + ": ";
    picture.file = text(document, "file", here);
    picture.width = wholePoints(document, "width", here);
    picture.height = wholePoints(document, "height", here);
    picture.scale = finiteNumber(member(document, "scale", here), here + "\"scale\"");
    const PointSize size = defaultDeviceSizes().widgetSize(picture.family);
    if (picture.width != size.width || picture.height != size.height ||
        picture.scale != asked.scale) {
        throw Refusal{here + "is not the size of the family at the scale asked for"};
    }
    picture.accessibilityLabel = text(document, "accessibilityLabel", here);
    const Json& widgetURL = member(document, "widgetURL", here);
    if (!widgetURL.is_null()) picture.widgetURL = linkURL(widgetURL, here + "\"widgetURL\"");
    picture.links = linksOf(document, picture, here);
    picture.bytes = checkedBytes(picture, folder, files, here);
    return picture;
}

AnsweredEntry readEntry(Json& document, std::size_t index, const PictureSettings& asked,
                        const fs::path& folder, PictureFileReader& files) {
    const std::string where = "entry " + std::to_string(index) + ": ";
    if (!document.is_object()) throw Refusal{where + "is not an object"};
    AnsweredEntry entry;
    entry.date = answerDate(member(document, "date", where), where + "\"date\"");
    Json& snapshot = member(document, "snapshot", where);
    if (!snapshot.is_object()) throw Refusal{where + "\"snapshot\" is not an object"};
    // Taken out of the answer's tree as it is: the snapshot is parsed once, with the answer.
    entry.snapshot = std::move(snapshot);
    const Json& pictures = member(document, "pictures", where);
    if (!pictures.is_array()) throw Refusal{where + "\"pictures\" is not a list"};
    for (const Json& picture : pictures) {
        AnsweredPicture read = readPicture(picture, asked, folder, files, where);
        if (entry.picture(read.family, read.scheme) != nullptr) {
            throw Refusal{where + "has two pictures of " + familyName(read.family) + " in " +
                          schemeName(read.scheme)};
        }
        entry.pictures.push_back(std::move(read));
    }
    for (const WidgetFamily family : asked.families) {
        for (const ColorScheme scheme : asked.schemes) {
            if (entry.picture(family, scheme) == nullptr) {
                throw Refusal{where + "has no picture of " + familyName(family) + " in " +
                              schemeName(scheme)};
            }
        }
    }
    return entry;
}

ReloadPolicy readPolicy(const Json& value) {
    if (value.is_number()) return ReloadPolicy::after(answerDate(value, "\"reloadAfter\""));
    if (value.is_string()) {
        if (const std::optional<ReloadPolicy::Kind> kind =
                reloadPolicyNames.valueNamed(value.get<std::string>())) {
            return {*kind, {}};
        }
    }
    throw Refusal{"\"reloadAfter\" is neither a date nor \"atEnd\" nor \"never\""};
}

std::optional<std::size_t> optionalCount(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return std::nullopt;
    const std::optional<std::int64_t> value = wholeNumber(*found);
    if (!value || *value < 0)
        throw Refusal{std::string("snapshotProblem: \"") + name +
                      "\" is not a whole number of at least 0"};
    return static_cast<std::size_t>(*value);
}

std::optional<std::string> optionalText(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string())
        throw Refusal{std::string("snapshotProblem: \"") + name + "\" is not a text"};
    return found->get<std::string>();
}

std::optional<foundation::ReadingProblem> readSnapshotProblem(const Json& answer) {
    const auto found = answer.find("snapshotProblem");
    if (found == answer.end() || found->is_null()) return std::nullopt;
    if (!found->is_object()) throw Refusal{"\"snapshotProblem\" is neither null nor an object"};
    const std::optional<foundation::ReadingProblem::Reason> reason =
        foundation::readingProblemReasonNames.valueNamed(
            text(*found, "reason", "snapshotProblem: "));
    if (!reason) throw Refusal{"snapshotProblem: unknown \"reason\""};
    foundation::ReadingProblem problem;
    problem.reason = *reason;
    problem.message = text(*found, "message", "snapshotProblem: ");
    problem.byte = optionalCount(*found, "byte");
    problem.member = optionalText(*found, "member");
    problem.expected = optionalText(*found, "expected");
    problem.size = optionalCount(*found, "size");
    return problem;
}

/// Refuses what must never reach the tree parser: an answer too large or too deep.
void checkBounds(std::string_view standardOutput) {
    if (standardOutput.size() > kAnswerByteLimit) {
        throw Refusal{"the answer of " + std::to_string(standardOutput.size()) +
                      " bytes is over the limit of " + std::to_string(kAnswerByteLimit)};
    }
    const std::optional<std::size_t> depth = nestingDepth(standardOutput, kAnswerNestingLimit);
    if (depth && *depth > kAnswerNestingLimit) {
        throw Refusal{"the answer nests deeper than " + std::to_string(kAnswerNestingLimit) +
                      " levels"};
    }
}

}  // namespace

// A bare number gives 0, `[{}]` gives 2. With a limit of 2, `[[[` gives 3 although it is
// unfinished, because the parse stops before reaching the error. Text after the document counts as
// an error.
std::optional<std::size_t> nestingDepth(std::string_view document, std::size_t limit) {
    NestingCounter counter(limit);
    Json::sax_parse(document, &counter, nlohmann::detail::input_format_t::json, true);
    // Stopped for depth: the deepest level seen is past the limit, whatever follows.
    if (counter.deepest() > limit) return counter.deepest();
    if (counter.failed()) return std::nullopt;
    return counter.deepest();
}

TimelineAnswerReading readTimelineAnswer(std::string_view standardOutput,
                                         const PictureSettings& asked,
                                         const fs::path& pictureFolder, int folderDescriptor) {
    TimelineAnswerReading reading;
    try {
        checkBounds(standardOutput);
        Json answer;
        try {
            answer = Json::parse(standardOutput);
        } catch (const Json::parse_error& error) {
            reading.problem = standardOutput.empty()
                                  ? "no answer on standard output"
                                  : "not JSON (at byte " + std::to_string(error.byte) + ")";
            return reading;
        }
        if (!answer.is_object()) throw Refusal{"the answer is not a JSON object"};
        struct stat folderStatus {};
        if (::fstat(folderDescriptor, &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
            throw Refusal{"the picture folder " + pictureFolder.string() + " is gone"};
        PictureFileReader files(folderDescriptor);
        // The folder as a name with no trailing separator, as a picture's parent reads.
        const fs::path folder = (pictureFolder / "picture").lexically_normal().parent_path();

        TimelineAnswer result;
        result.kind = text(answer, "kind", "the answer ");
        if (result.kind.empty() || result.kind.size() > kKindByteLimit) {
            throw Refusal{"\"kind\" is not a text of 1 to " + std::to_string(kKindByteLimit) +
                          " bytes"};
        }
        Json& entries = member(answer, "entries", "the answer ");
        if (!entries.is_array() || entries.empty())
            throw Refusal{"\"entries\" is not a list of at least one entry"};
        if (entries.size() > kEntryLimit) {
            throw Refusal{"the answer has " + std::to_string(entries.size()) +
                          " entries, more than the " + std::to_string(kEntryLimit) +
                          " a timeline may have"};
        }
        for (std::size_t i = 0; i < entries.size(); ++i)
            result.entries.push_back(readEntry(entries[i], i, asked, folder, files));
        result.reloadPolicy = readPolicy(member(answer, "reloadAfter", "the answer "));
        result.snapshotProblem = readSnapshotProblem(answer);
        reading.answer = std::move(result);
    } catch (const Refusal& refusal) {
        reading.problem = refusal.problem;
    } catch (const std::exception& error) {
        reading.problem = std::string("unreadable answer: ") + error.what();
    }
    return reading;
}

}  // namespace contract
