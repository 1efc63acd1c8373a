// The extension's answer to a timeline request with pictures, as the host reads it: a good
// answer with real picture files, and a table of answers the host must refuse (each keeps the
// last pictures on show and is reported as a bad answer). Also the command line that asks, and
// the writer's answers read back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "contract/AnswerLimits.hpp"
#include "contract/AnswerReader.hpp"
#include "contract/AnswerWriter.hpp"
#include "contract/FamilySizes.hpp"
#include "contract/Request.hpp"
#include "foundation/FileDescriptor.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;
using contract::PictureSettings;
using contract::ReloadPolicy;
using Json = nlohmann::json;
using contract::ColorScheme;
using contract::WidgetFamily;

/// The start of a PNG file that declares `width` x `height` pixels: all the reader looks at.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    // The explicit lengths matter: both literals hold zero bytes, and a string built from a plain
    // C literal would end at the first one. Here 8 signature bytes, 4 length bytes and the 4
    // letters of IHDR make 16; the tail below is 5 bytes and 17 characters of text, 22 in all.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t side : {width, height}) {
        // PNG stores its numbers with the highest byte first, so the shifts run 24, 16, 8, 0. A
        // side of 316 becomes the bytes 00 00 01 3c. Width must come before height, as the outer
        // loop has it.
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((side >> shift) & 0xff));
    }
    // The checksum is plain text, so these bytes would not decode as a picture. They serve tests
    // of a reader that stops at the declared size, not of one that draws.
    return bytes + std::string("\x08\x06\0\0\0 crc and the rest", 22);
}

/// `folder` opened as the host opens the picture folder it made.
foundation::FileDescriptor openFolder(const fs::path& folder) {
    // O_DIRECTORY makes the open fail on anything but a folder, and O_NOFOLLOW makes it fail when
    // the last part of the path is a symbolic link. The descriptor stays tied to the folder
    // opened, even if its path later leads elsewhere. A failed open is not reported here: the
    // wrapper is then given -1.
    return foundation::FileDescriptor(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

/// A file of `size` bytes that starts as a PNG declaring `width` x `height` and holds nothing
/// on disk beyond that start.
fs::path sparsePicture(const fs::path& file, std::uint32_t width, std::uint32_t height,
                       off_t size) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // resize below depends on that: a header still in the buffer would be written after the file
    // had been stretched.
    std::ofstream(file, std::ios::binary) << pngDeclaring(width, height);
    // Growing a file this way fills the new part with zeros, which file systems with sparse files
    // record as a hole. A size below the 46 bytes of the header would cut the header instead.
    fs::resize_file(file, static_cast<std::uintmax_t>(size));
    return file;
}

/// The size of `family` in points on the phone a request draws for by default.
contract::PointSize pointsOf(WidgetFamily family) {
    // Answers built here match the reader only while the settings keep the default device, since
    // the reader compares each picture with the size of its family.
    return contract::defaultDeviceSizes().widgetSize(family);
}

/// "entry0-systemSmall-light.png", as the extension names its pictures.
std::string pictureFileName(int entry, WidgetFamily family, ColorScheme scheme) {
    return "entry" + std::to_string(entry) + "-" + contract::pictureName(family, scheme) + ".png";
}

// Fixture that gives each test its own picture folder, an open descriptor on it and the settings
// the host is taken to have asked with. A test builds goodAnswer, changes the JSON or the files,
// and passes it to read or readText, which hand the reader the same settings, path and descriptor.
// Members are destroyed in reverse order, so the descriptor is closed before the temporary
// directory goes.
class TimelineAnswerTest : public ::testing::Test {
  protected:
    testing_support::TemporaryDirectory scratch;
    // Only the parent is made canonical, because canonical fails on a path that does not exist and
    // request-1 is created later, in SetUp. The initializer uses scratch, so scratch must stay
    // declared above it.
    fs::path folder = fs::canonical(scratch.path()) / "request-1";
    // Two families in two schemes give four pictures per entry, and their order fixes the indexes
    // used by the tests: 0 is systemSmall light, 1 systemSmall dark, 2 accessoryInline light, 3
    // accessoryInline dark. The scale is left at its default, which has to agree with the 2 that
    // goodAnswer writes.
    contract::PictureSettings asked = [] {
        contract::PictureSettings settings;
        settings.families = {WidgetFamily::systemSmall, WidgetFamily::accessoryInline};
        settings.schemes = {ColorScheme::light, ColorScheme::dark};
        return settings;
    }();

    foundation::FileDescriptor descriptor;

    void SetUp() override {
        fs::create_directories(folder);
        // The folder must exist before it is opened, so this follows the creation above.
        descriptor = openFolder(folder);
    }

    /// An answer as the extension gives it: two entries with every picture asked for, written.
    Json goodAnswer() const {
        // Building the answer also writes its picture files, so calling this again puts fresh
        // headers into files of the same names. A test that alters those files must do so after
        // its last call.
        Json entries = Json::array();
        for (int entry = 0; entry < 2; ++entry) {
            Json pictures = Json::array();
            for (const WidgetFamily family : asked.families) {
                for (const ColorScheme scheme : asked.schemes) {
                    const std::string name = pictureFileName(entry, family, scheme);
                    const contract::PointSize points = pointsOf(family);
                    // The answer gives sizes in points while the PNG header declares pixels, so
                    // the header gets twice these numbers: 158 x 158 points at scale 2 is a PNG of
                    // 316 x 316.
                    const auto width = static_cast<std::uint32_t>(points.width),
                               height = static_cast<std::uint32_t>(points.height);
                    const fs::path file = scratch.write(fs::path("request-1") / name,
                                                        pngDeclaring(width * 2, height * 2));
                    // The links are wrapped in Json::array so that the single link stays an
                    // element of a list; with bare braces the JSON library decides by itself
                    // between an object and an array.
                    pictures.push_back(
                        {{"family", contract::widgetFamilyNames.nameOf(family)},
                         {"scheme", contract::colorSchemeNames.nameOf(scheme)},
                         {"file", file.string()},
                         {"width", width},
                         {"height", height},
                         {"scale", 2},
                         {"accessibilityLabel", "Quellin, Route running"},
                         {"widgetURL", "quellin://routes"},
                         {"links",
                          Json::array(
                              {{{"label", "Map"},
                                {"url", "quellin://map"},
                                {"frame",
                                 {{"x", 10}, {"y", 3}, {"width", 40}, {"height", 20}}}}})}});
                }
            }
            // Entry 1 falls 90 seconds after entry 0, at 787500090.5. The fractions are halves,
            // which a double holds exactly, so tests can compare dates for equality after a trip
            // through text.
            entries.push_back({{"date", 787'500'000.5 + 90 * entry},
                               {"snapshot", {{"updatedAt", 787'499'970.5}, {"status", "Spoofing"}}},
                               {"pictures", pictures}});
        }
        // The reload date lies 900 seconds after the first entry. A null snapshotProblem is how an
        // answer says that the snapshot was read without trouble.
        return {{"kind", "QuellinRouteWidget"},
                {"entries", entries},
                {"reloadAfter", 787'500'900.5},
                {"snapshotProblem", nullptr}};
    }

    contract::TimelineAnswerReading read(const Json& answer) const {
        return readText(answer.dump());
    }
    // The reader gets the folder twice: the path to judge the file names in the answer, and the
    // descriptor to open the files through. EachPictureIsReadOnceThroughTheFolderOpened makes the
    // two disagree on purpose.
    contract::TimelineAnswerReading readText(std::string_view output) const {
        return contract::readTimelineAnswer(output, asked, folder, descriptor.get());
    }
};

TEST_F(TimelineAnswerTest, ReadsEveryEntryAndPicture) {
    const contract::TimelineAnswerReading reading = read(goodAnswer());
    // The answer is dereferenced on the next line, so this has to be an ASSERT, which leaves the
    // test on failure. The problem text is printed to say why the reader refused.
    ASSERT_TRUE(reading.answer) << reading.problem;
    const contract::TimelineAnswer& answer = *reading.answer;
    EXPECT_EQ(answer.kind, "QuellinRouteWidget");
    ASSERT_EQ(answer.entries.size(), 2u);
    EXPECT_EQ(answer.entries[1].date, foundation::Date{787'500'090.5});
    EXPECT_EQ(answer.entries[0].snapshot["status"], "Spoofing");
    const contract::AnsweredPicture* picture =
        answer.entries[1].picture(WidgetFamily::accessoryInline, ColorScheme::dark);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->file, folder / "entry1-accessoryInline-dark.png");
    // The width is in points, as the answer states it: the PNG behind this picture declares 468
    // pixels.
    EXPECT_EQ(picture->width, 234);
    EXPECT_EQ(picture->accessibilityLabel, "Quellin, Route running");
    EXPECT_EQ(picture->widgetURL, "quellin://routes");
    ASSERT_EQ(picture->links.size(), 1u);
    EXPECT_EQ(picture->links[0], (contract::LinkRegion{"Map", "quellin://map", {10, 3, 40, 20}}));
    // Looking up a combination the entry does not hold gives a null pointer, so callers must check
    // before using the result.
    EXPECT_EQ(answer.entries[1].picture(WidgetFamily::systemMedium, ColorScheme::dark), nullptr)
        << "not asked for";
    EXPECT_EQ(answer.reloadPolicy, (contract::ReloadPolicy{contract::ReloadPolicy::Kind::after,
                                                           foundation::Date{787'500'900.5}}));
    EXPECT_FALSE(answer.snapshotProblem);
}

TEST_F(TimelineAnswerTest, KeepsEachSnapshotAsTheExtensionWroteIt) {
    // Members out of their names' order, as the snapshot file's format writes them.
    const std::string written = R"({"updatedAt":787499970.5,"status":"Spoofing"})";
    // The JSON type used to build the answer sorts members by name, so its dump has "status"
    // before "updatedAt". The wanted order can therefore only be put in by editing the text.
    std::string answer = goodAnswer().dump();
    // Parsing and dumping the text gives the very spelling that stands in the answer, number
    // format included, so the search finds it. The loop ends because the replacement has its
    // members in the other order and so never matches the search again.
    const std::string sorted = Json::parse(written).dump();
    for (std::size_t at = answer.find(sorted); at != std::string::npos; at = answer.find(sorted))
        answer.replace(at, sorted.size(), written);
    const contract::TimelineAnswerReading reading = readText(answer);
    ASSERT_TRUE(reading.answer) << reading.problem;
    // Comparing dumps rather than values is the point: two objects with the same members in
    // another order would be equal as sorted JSON. If the loop above had replaced nothing, this
    // would fail and not pass unnoticed.
    for (const contract::AnsweredEntry& entry : reading.answer->entries)
        EXPECT_EQ(entry.snapshot.dump(), written);
}

TEST_F(TimelineAnswerTest, ReadsEveryReloadPolicyAndTheSnapshotProblem) {
    Json answer = goodAnswer();
    answer["reloadAfter"] = "atEnd";
    // "member" and "expected" belong to a problem with one value of the snapshot, and "byte" to a
    // text that is not JSON. Keys left out here must read as absent, which the nullopt places in
    // the comparison below check.
    answer["snapshotProblem"] = {{"reason", "wrongType"},
                                 {"message", "progress is a text"},
                                 {"member", "progress"},
                                 {"expected", "number"}};
    contract::TimelineAnswerReading reading = read(answer);
    ASSERT_TRUE(reading.answer) << reading.problem;
    EXPECT_EQ(reading.answer->reloadPolicy.kind, contract::ReloadPolicy::Kind::atEnd);
    ASSERT_TRUE(reading.answer->snapshotProblem);
    EXPECT_EQ(*reading.answer->snapshotProblem,
              (foundation::ReadingProblem{foundation::ReadingProblem::Reason::wrongType,
                                          "progress is a text", std::nullopt, "progress", "number",
                                          std::nullopt}));

    answer["reloadAfter"] = "never";
    // The assignment replaces the whole object, so "member" and "expected" from the first half do
    // not linger in the second.
    answer["snapshotProblem"] = {
        {"reason", "notJSON"}, {"message", "not JSON at byte 7"}, {"byte", 7}};
    reading = read(answer);
    ASSERT_TRUE(reading.answer) << reading.problem;
    EXPECT_EQ(reading.answer->reloadPolicy.kind, contract::ReloadPolicy::Kind::never);
    EXPECT_EQ(reading.answer->snapshotProblem->byte, 7);
}

TEST_F(TimelineAnswerTest, RefusesAnswersTheHostCannotShow) {
    // This file is a valid picture of exactly the size asked for, 316 x 316. Its place is thus the
    // one thing wrong with it, and a refusal cannot come from the size check.
    const fs::path outside = scratch.write("elsewhere.png", pngDeclaring(316, 316));
    // It lies inside the folder and has a PNG header, with sides ten times those asked for, so
    // that the comparison of pixel sizes is what refuses it.
    const fs::path tooLarge = scratch.write("request-1/large.png", pngDeclaring(3160, 3160));
    // The link itself lies in the folder and leads to a good picture, so a reader that followed it
    // would accept the answer.
    fs::create_symlink(outside, folder / "link.png");
    const fs::path notPNG = scratch.write("request-1/text.png", "just text");
    // A FIFO would hold a reader that waits for its writer; a sparse file of 64 GiB costs no
    // disk, and a header of 20000 x 20000 pixels makes a decoder allocate 1.6 GB.
    const fs::path fifo = folder / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // 64 shifted left by 30 is 68719476736 bytes, the number expected in the message. The header
    // declares the right 316 x 316, leaving the file size as the ground for refusal.
    const fs::path sparse = sparsePicture(folder / "sparse.png", 316, 316, off_t{64} << 30);
    const fs::path bomb = scratch.write("request-1/bomb.png", pngDeclaring(20000, 20000));
    // The loop runs up to and including the limit of 64, which makes 65 links, the smallest number
    // refused. Each frame covers the whole 158 x 158 widget, so no frame is at fault.
    const Json storm = [] {
        Json links = Json::array();
        for (std::size_t i = 0; i <= contract::kLinkLimit; ++i) {
            links.push_back({{"label", "Link"},
                             {"url", "quellin://map"},
                             {"frame", {{"x", 0}, {"y", 0}, {"width", 158}, {"height", 158}}}});
        }
        return links;
    }();
    // One way to spoil an answer: the function changes a good answer in place, and the problem is
    // a part of the message expected, chosen to show which check refused it.
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        const char* problem;
    };
    // Each row breaks one thing, so that the check named in its message is reached; the row with
    // too many entries breaks two to show which is told first. Dates count seconds from the start
    // of 2001. Year 1 begins 730485 days earlier, at -63113904000, so the row with -63113904001 is
    // one second too early. 252423993600 is 2921574 days later, the first second of the year
    // 10000.
    const Case cases[] = {
        {"an array", [](Json& a) { a = Json::array(); }, "not a JSON object"},
        {"no entries", [](Json& a) { a.erase("entries"); }, "has no \"entries\""},
        {"an empty list of entries", [](Json& a) { a["entries"] = Json::array(); },
         "at least one entry"},
        {"a date as text", [](Json& a) { a["entries"][1]["date"] = "soon"; },
         "entry 1: \"date\" is not a finite number"},
        {"no snapshot", [](Json& a) { a["entries"][0].erase("snapshot"); },
         "entry 0: has no \"snapshot\""},
        {"a family missing",
         [](Json& a) {
             // The reference matters: erasing from a copy would leave the answer good. The first
             // picture of an entry is systemSmall in light, which is the one the message must
             // name.
             Json& pictures = a["entries"][1]["pictures"];
             pictures.erase(pictures.begin());
         },
         "entry 1: has no picture of systemSmall in light"},
        {"a picture file missing",
         [&](Json& a) { a["entries"][0]["pictures"][0]["file"] = (folder / "none.png").string(); },
         "which is missing"},
        {"a picture in a folder that does not exist",
         [](Json& a) { a["entries"][0]["pictures"][0]["file"] = "/nonexistent/x.png"; },
         "outside the picture folder"},
        {"a picture named out of the folder by ..",
         [&](Json& a) {
             // The path begins with the folder's own name and leads to a file that exists, so
             // comparing the start of the text, or testing that the file is there, would let it
             // through.
             a["entries"][0]["pictures"][2]["file"] = (folder / ".." / "elsewhere.png").string();
         },
         "outside the picture folder"},
        {"the folder itself as the picture",
         [&](Json& a) { a["entries"][0]["pictures"][0]["file"] = (folder / ".").string(); },
         "outside the picture folder"},
        {"a FIFO", [&](Json& a) { a["entries"][0]["pictures"][0]["file"] = fifo.string(); },
         "which is not a regular file"},
        {"a sparse file of 64 GiB",
         [&](Json& a) { a["entries"][0]["pictures"][0]["file"] = sparse.string(); },
         "which is 68719476736 bytes, over the limit of 16777216"},
        {"a header of 20000 x 20000 pixels",
         [&](Json& a) { a["entries"][0]["pictures"][0]["file"] = bomb.string(); },
         "which is 20000 x 20000 pixels, not 316 x 316"},
        {"more links than a widget holds",
         [&](Json& a) { a["entries"][1]["pictures"][0]["links"] = storm; },
         "has 65 links, more than the 64 a widget can hold"},
        // Told before any picture is opened: the first entry's picture is missing.
        {"more entries than a timeline has",
         [&](Json& a) {
             // With two faults in one answer, the message shows the order of the checks: the count
             // of entries must be judged before the files. The loop adds copies while the count is
             // at most 1024, so it stops at 1025.
             a["entries"][0]["pictures"][0]["file"] = (folder / "none.png").string();
             const Json entry = a["entries"][1];
             while (a["entries"].size() <= contract::kEntryLimit) a["entries"].push_back(entry);
         },
         "the answer has 1025 entries, more than the 1024 a timeline may have"},
        {"a width past 64 bits",
         [](Json& a) {
             // 18446744073709551615 does not fit a signed 64-bit number. A reader that converted
             // it before checking the range could see a wrong value, such as -1.
             a["entries"][0]["pictures"][0]["width"] = std::numeric_limits<std::uint64_t>::max();
         },
         "\"width\" is not a positive"},
        {"a problem's byte past 64 bits",
         [](Json& a) {
             a["snapshotProblem"] = {{"reason", "notJSON"},
                                     {"message", "x"},
                                     {"byte", std::numeric_limits<std::uint64_t>::max()}};
         },
         "\"byte\" is not a whole number"},
        {"a problem's size below 0",
         [](Json& a) {
             a["snapshotProblem"] = {{"reason", "tooLarge"}, {"message", "x"}, {"size", -1}};
         },
         "\"size\" is not a whole number of at least 0"},
        {"a picture outside the folder",
         [&](Json& a) { a["entries"][0]["pictures"][2]["file"] = outside.string(); },
         "outside the picture folder"},
        {"a link out of the folder",
         [&](Json& a) { a["entries"][0]["pictures"][1]["file"] = (folder / "link.png").string(); },
         "not a regular file"},
        {"a picture that is no PNG",
         [&](Json& a) { a["entries"][0]["pictures"][3]["file"] = notPNG.string(); },
         "not a PNG file"},
        {"a relative picture path",
         [](Json& a) { a["entries"][0]["pictures"][0]["file"] = "entry0.png"; },
         "not an absolute path"},
        {"a width of 0", [](Json& a) { a["entries"][0]["pictures"][0]["width"] = 0; },
         "\"width\" is not a positive"},
        {"a family not asked for",
         [](Json& a) { a["entries"][0]["pictures"][0]["family"] = "systemMedium"; },
         "a family that was not asked for"},
        {"a family named as a path",
         [](Json& a) { a["entries"][0]["pictures"][0]["family"] = "../../victim"; },
         "a family that was not asked for"},
        {"a scheme not asked for",
         [](Json& a) { a["entries"][1]["pictures"][1]["scheme"] = "sepia"; },
         "a scheme that was not asked for"},
        {"a picture twice",
         [](Json& a) { a["entries"][0]["pictures"].push_back(a["entries"][0]["pictures"][0]); },
         "has two pictures of systemSmall in light"},
        {"a size in points that is not the family's",
         [](Json& a) { a["entries"][0]["pictures"][0]["width"] = 1580; },
         "is not the size of the family"},
        {"another scale", [](Json& a) { a["entries"][0]["pictures"][0]["scale"] = 20; },
         "is not the size of the family"},
        {"a PNG of another size",
         [&](Json& a) { a["entries"][0]["pictures"][0]["file"] = tooLarge.string(); },
         "which is 3160 x 3160 pixels, not 316 x 316"},
        {"a date before the year 1", [](Json& a) { a["entries"][0]["date"] = -63'113'904'001.0; },
         "entry 0: \"date\" lies outside the years 1 to 9999"},
        {"a date after the year 9999", [](Json& a) { a["entries"][1]["date"] = 252'423'993'600.0; },
         "entry 1: \"date\" lies outside the years 1 to 9999"},
        {"a reload after the year 9999", [](Json& a) { a["reloadAfter"] = 1e300; },
         "\"reloadAfter\" lies outside"},
        {"a link to no URL",
         [](Json& a) { a["entries"][0]["pictures"][0]["links"][0]["url"] = "not a url\n"; },
         "\"url\" is not a URL"},
        {"a widget URL as a number",
         [](Json& a) { a["entries"][0]["pictures"][0]["widgetURL"] = 7; },
         "\"widgetURL\" is not a text"},
        {"a link without a frame",
         [](Json& a) { a["entries"][0]["pictures"][0]["links"][0].erase("frame"); },
         "has no \"frame\""},
        {"a link of negative size",
         [](Json& a) { a["entries"][0]["pictures"][0]["links"][0]["frame"]["width"] = -1; },
         "negative size"},
        {"a snapshot problem of no known reason",
         [](Json& a) {
             a["snapshotProblem"] = {{"reason", "gremlins"}, {"message", "x"}};
         },
         "unknown \"reason\""},
        {"no accessibility label",
         [](Json& a) { a["entries"][1]["pictures"][0].erase("accessibilityLabel"); },
         "has no \"accessibilityLabel\""},
        {"no kind", [](Json& a) { a.erase("kind"); }, "the answer has no \"kind\""},
        {"an empty kind", [](Json& a) { a["kind"] = ""; }, "\"kind\" is not a text of 1 to"},
        {"a kind longer than any declaration's", [](Json& a) { a["kind"] = std::string(257, 'K'); },
         "\"kind\" is not a text of 1 to"},
        {"a kind as a number", [](Json& a) { a["kind"] = 7; }, "\"kind\" is not a text"},
        {"a reload policy of another kind", [](Json& a) { a["reloadAfter"] = "tomorrow"; },
         "neither a date nor \"atEnd\" nor \"never\""},
        {"a snapshot problem as text", [](Json& a) { a["snapshotProblem"] = "bad"; },
         "\"snapshotProblem\" is neither"},
        {"a snapshot problem without reason",
         [](Json& a) {
             a["snapshotProblem"] = {{"message", "x"}};
         },
         "snapshotProblem: has no \"reason\""},
    };
    for (const Case& c : cases) {
        // Every row starts from a new good answer, so one row's damage cannot cause the refusal
        // expected by the next.
        Json answer = goodAnswer();
        c.spoil(answer);
        const contract::TimelineAnswerReading reading = read(answer);
        // EXPECT lets the remaining rows run after a failure, and the row's name tells which one
        // failed.
        EXPECT_FALSE(reading.answer) << c.name;
        EXPECT_NE(reading.problem.find(c.problem), std::string::npos)
            << c.name << ": " << reading.problem;
    }
}

// The accepting side of the limit: 1024 entries are read, while the table of refusals holds the
// case of 1025. Together they pin the limit to the exact number.
TEST_F(TimelineAnswerTest, ReadsAsManyEntriesAsATimelineMayHave) {
    Json answer = goodAnswer();
    // A copy is needed because the loop appends to the list this entry stands in, and growing the
    // list may move its elements. The copies all name the same four files, so the answer gains
    // entries without new files.
    const Json entry = answer["entries"][1];
    while (answer["entries"].size() < contract::kEntryLimit) answer["entries"].push_back(entry);
    const contract::TimelineAnswerReading reading = read(answer);
    ASSERT_TRUE(reading.answer) << reading.problem;
    EXPECT_EQ(reading.answer->entries.size(), contract::kEntryLimit);
}

TEST_F(TimelineAnswerTest, EachPictureIsReadOnceThroughTheFolderOpened) {
    const Json answer = goodAnswer();
    const fs::path file = folder / "entry0-systemSmall-light.png";
    // The bytes are taken before the folder is moved, since afterwards this path leads to the
    // replacement.
    const std::string drawn = testing_support::readFile(file);
    // The folder moved away and another put in its place, as a process the extension left
    // behind could: the pictures still come from the folder the host opened.
    fs::rename(folder, scratch.path() / "moved");
    // The new folder takes the old path, so the file names in the answer still look right, while
    // the descriptor from SetUp still refers to the folder now called "moved".
    fs::create_directories(folder);
    // Were the reader to open the picture by its path, it would find this text and refuse the
    // answer as no PNG.
    scratch.write("request-1/entry0-systemSmall-light.png", "not the picture drawn");
    const contract::TimelineAnswerReading reading = read(answer);
    ASSERT_TRUE(reading.answer) << reading.problem;
    const contract::AnsweredPicture* picture =
        reading.answer->entries[0].picture(WidgetFamily::systemSmall, ColorScheme::light);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bytes.bytes(), drawn);
    EXPECT_EQ(picture->bytes.pixels(), (contract::PixelSize{316, 316}));

    // Whatever is done to the file once it was read stays out of its bytes.
    const fs::path moved = scratch.path() / "moved" / file.filename();
    // The picture already read is removed and its name given to a link to another file. Its bytes
    // must come from what was kept at reading, so the comparison below would fail if they were
    // fetched by name again.
    fs::remove(moved);
    fs::create_symlink("/etc/passwd", moved);
    EXPECT_EQ(picture->bytes.bytes(), drawn);
}

TEST_F(TimelineAnswerTest, ThePicturesOfOneAnswerStayWithinItsLimit) {
    // Pictures of 15 MiB that hold no disk: a file named by several pictures counts once.
    constexpr off_t kLarge = off_t{15} << 20;
    // Makes a picture of the right pixel size for its family and 15 MiB long, which is under the
    // limit of 16 MiB for one file. The total for the answer is then the one limit that can be
    // crossed. Asking twice for the same name writes the same file anew.
    const auto largePicture = [&](const Json& picture, const std::string& name) {
        const contract::PointSize points =
            pointsOf(*contract::widgetFamilyNames.valueNamed(picture["family"].get<std::string>()));
        return sparsePicture(folder / name, static_cast<std::uint32_t>(points.width * 2),
                             static_cast<std::uint32_t>(points.height * 2), kLarge)
            .string();
    };
    Json answer = goodAnswer();
    // Files are named by family alone, so the eight pictures share two files. Counted once each
    // they come to 30 MiB, within the 64 MiB for an answer; counted per picture they would be 120
    // MiB and refused.
    for (Json& entry : answer["entries"]) {
        for (Json& picture : entry["pictures"])
            picture["file"] = largePicture(picture, picture["family"].get<std::string>() + ".png");
    }
    const contract::TimelineAnswerReading once = read(answer);
    ASSERT_TRUE(once.answer) << once.problem;
    EXPECT_EQ(once.answer->entries[1]
                  .picture(WidgetFamily::systemSmall, ColorScheme::dark)
                  ->bytes.bytes()
                  .size(),
              static_cast<std::size_t>(kLarge));

    // The counter runs across both entries and gives eight separate files. Four of them come to 60
    // MiB and still fit; the fifth would make 75 MiB, over the limit of 67108864 bytes.
    int count = 0;
    for (Json& entry : answer["entries"]) {
        for (Json& picture : entry["pictures"])
            picture["file"] = largePicture(picture, "large" + std::to_string(count++) + ".png");
    }
    const contract::TimelineAnswerReading apart = read(answer);
    EXPECT_FALSE(apart.answer);
    EXPECT_NE(apart.problem.find("which brings the answer's pictures over 67108864 bytes"),
              std::string::npos)
        << apart.problem;
}

TEST_F(TimelineAnswerTest, LinkFramesAreCutToTheWidget) {
    // The picture of systemSmall is 158 x 158 points.
    struct Case {
        const char* name;
        // The frame as the extension gives it, and the frame the reader must return. Neither of
        // these is refused: a frame that sticks out is cut, unlike one of negative size.
        contract::Frame given, read;
    };
    // A cut frame keeps the part inside the widget. From {100, 150, 100, 100}, 158 - 100 leaves a
    // width of 58 and 158 - 150 a height of 8. From {-20, -10, 50, 30}, the far edges at 30 and 20
    // stay. A frame wholly outside ends with no size at the nearest edge. The first row must come
    // back to the last bit, which working out the width again from two edges might not give.
    const Case cases[] = {
        {"inside, kept exactly", {10.1, 20.2, 30.3, 40.4}, {10.1, 20.2, 30.3, 40.4}},
        {"the whole widget", {0, 0, 158, 158}, {0, 0, 158, 158}},
        {"over the trailing edge", {100, 150, 100, 100}, {100, 150, 58, 8}},
        {"from before the leading edge", {-20, -10, 50, 30}, {0, 0, 30, 20}},
        {"far before the widget", {-3e9, -3e9, 1, 1}, {0, 0, 0, 0}},
        {"far after the widget", {3e9, 5e300, 1, 1}, {158, 158, 0, 0}},
        {"as wide as a double holds", {-1e308, 10, 1.7e308, 10}, {0, 10, 158, 10}},
    };
    for (const Case& c : cases) {
        Json answer = goodAnswer();
        answer["entries"][0]["pictures"][0]["links"][0]["frame"] = {{"x", c.given.x},
                                                                    {"y", c.given.y},
                                                                    {"width", c.given.width},
                                                                    {"height", c.given.height}};
        const contract::TimelineAnswerReading reading = read(answer);
        ASSERT_TRUE(reading.answer) << c.name << ": " << reading.problem;
        const contract::TimelineAnswer& first = *reading.answer;
        // The index reaches the link changed above: entry 0, picture 0, which is systemSmall in
        // light. The reference points into the reading, which lives to the end of this pass.
        const contract::Frame& frame = first.entries[0].pictures[0].links[0].frame;
        EXPECT_EQ(frame, c.read) << c.name << ": " << frame.x << ", " << frame.y << ", "
                                 << frame.width << ", " << frame.height;
        // Cut once, a frame stays as it is: the answer reads the same again.
        const contract::TimelineAnswerReading again =
            readText(contract::timelineAnswerDocument(first));
        ASSERT_TRUE(again.answer) << c.name << ": " << again.problem;
        // Equality of the whole answer also shows that the numbers survive being written as text,
        // since a frame changed by rounding would differ here.
        EXPECT_EQ(*again.answer, first) << c.name;
    }
}

TEST_F(TimelineAnswerTest, SaysWhereTheJSONBreaks) {
    struct Case {
        const char* name;
        const char* output;
        const char* problem;
    };
    // Bytes are counted from 1. The cut text is 20 bytes long, so its error lies at byte 21, one
    // past the end. The row of open brackets is also cut short, yet it must be reported for its
    // depth: the reader gives up on passing 16 levels, before it learns that the text never
    // closes.
    const Case cases[] = {
        {"nothing", "", "no answer on standard output"},
        // "t" could begin true; "th" cannot.
        {"text", "this is not the answer\n", "not JSON (at byte 2)"},
        {"nested deeper than an answer", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "the answer nests deeper than 16 levels"},
        {"cut short", R"({"entries":[{"date":)", "not JSON (at byte 21)"},
    };
    for (const Case& c : cases) {
        const contract::TimelineAnswerReading reading = readText(c.output);
        EXPECT_FALSE(reading.answer) << c.name;
        // The whole message is compared here, not a part of it, because the byte position is what
        // is being tested.
        EXPECT_EQ(reading.problem, c.problem) << c.name;
    }
}

TEST_F(TimelineAnswerTest, RefusesWhatIsTooLargeOrTooDeepBeforeBuildingATree) {
    // 400,000 lists inside one another: a tree of them would tear down recursively.
    const std::string deep = std::string(400'000, '[') + std::string(400'000, ']');
    EXPECT_EQ(contract::nestingDepth(deep, contract::kAnswerNestingLimit),
              contract::kAnswerNestingLimit + 1)
        << "the count stops one past the limit";
    EXPECT_EQ(readText(deep).problem, "the answer nests deeper than 16 levels");

    // Twenty wrappings around an empty object make 21 levels. Inside the answer they sit below the
    // answer, its list of entries and the entry, which gives 24, well past 16.
    Json snapshot = Json::object();
    for (int level = 0; level < 20; ++level) snapshot = Json{{"inner", snapshot}};
    Json answer = goodAnswer();
    answer["entries"][0]["snapshot"] = snapshot;
    EXPECT_EQ(read(answer).problem, "the answer nests deeper than 16 levels") << "a deep snapshot";

    // Spaces after the JSON leave it valid, so the length alone is at fault. The padding equals
    // the limit by itself, and the answer in front takes the text over it.
    const std::string huge = goodAnswer().dump() + std::string(contract::kAnswerByteLimit, ' ');
    EXPECT_NE(readText(huge).problem.find("over the limit of 8388608"), std::string::npos);

    struct Case {
        const char* document;
        // Empty when the text is not complete JSON, as opposed to 0 for a lone value that has no
        // list or object.
        std::optional<std::size_t> depth;
    };
    // In the third document the object, the list in it and the object in that list make 3. The
    // unclosed "[[" stays within the limit, so its end is reached and it has no depth.
    const Case depths[] = {
        {"1", 0}, {"[]", 1}, {"{\"a\":[{}]}", 3}, {"[[", std::nullopt}, {"nope", std::nullopt}};
    for (const Case& c : depths)
        EXPECT_EQ(contract::nestingDepth(c.document, 16), c.depth) << c.document;
}

TEST_F(TimelineAnswerTest, ReadsBackWhatTheWriterWrites) {
    const contract::TimelineAnswer written = *read(goodAnswer()).answer;
    // The variant takes what the good answer leaves untried: a policy without a date, a snapshot
    // problem, a picture without a URL and one without links. With the third answer, all three
    // kinds of reload policy are written and read.
    contract::TimelineAnswer variant = written;
    variant.reloadPolicy = {contract::ReloadPolicy::Kind::atEnd, {}};
    variant.snapshotProblem =
        foundation::ReadingProblem{foundation::ReadingProblem::Reason::notJSON,
                                   "not JSON at byte 7",
                                   7,
                                   std::nullopt,
                                   std::nullopt,
                                   12};
    variant.entries[0].pictures[0].widgetURL.reset();
    variant.entries[0].pictures[0].links.clear();
    contract::TimelineAnswer never = written;
    never.reloadPolicy = {contract::ReloadPolicy::Kind::never, {}};
    // The files goodAnswer wrote are still in the folder, and the reader needs them, because each
    // document is read in full, pictures included.
    for (const contract::TimelineAnswer& answer : {written, variant, never}) {
        const contract::TimelineAnswerReading reading =
            readText(contract::timelineAnswerDocument(answer));
        ASSERT_TRUE(reading.answer) << reading.problem;
        EXPECT_EQ(*reading.answer, answer) << contract::timelineAnswerDocument(answer);
    }
}

TEST(AnswerCorpusTest, EveryRealAnswerInTheFuzzersSeedsIsAccepted) {
    // The fuzzer reads its seeds in a folder of its own with these pictures; a seed the reader
    // refused would leave the fuzzer to find the whole format by chance.
    testing_support::TemporaryDirectory scratch;
    const fs::path folder = fs::canonical(scratch.path());
    contract::PictureSettings asked;
    asked.families = {WidgetFamily::systemSmall, WidgetFamily::accessoryCircular};
    asked.schemes = {ColorScheme::light, ColorScheme::dark};
    // At scale 1 a point is a pixel, so the headers below declare the sizes in points unchanged.
    asked.scale = 1;
    for (const WidgetFamily family : asked.families) {
        const contract::PointSize points = pointsOf(family);
        for (const ColorScheme scheme : asked.schemes) {
            // Files are made for entries 0 to 3, which with two families and two schemes gives 16.
            // A seed naming a picture beyond these would be refused as missing its file, so a
            // longer seed needs this bound raised.
            for (int entry = 0; entry < 4; ++entry) {
                scratch.write(pictureFileName(entry, family, scheme),
                              pngDeclaring(static_cast<std::uint32_t>(points.width),
                                           static_cast<std::uint32_t>(points.height)));
            }
        }
    }
    // Counted because an empty folder would run the loop no times and let the test pass without
    // reading anything.
    int seeds = 0;
    for (const auto& seed : fs::directory_iterator(QUELLIN_ANSWER_CORPUS)) {
        std::string answer = testing_support::readFile(seed.path());
        // Seeds cannot know the temporary folder's path, so they hold a placeholder that is
        // replaced wherever it occurs. The search goes on from the last place found and need not
        // start over.
        for (std::size_t at = answer.find("$FOLDER"); at != std::string::npos;
             at = answer.find("$FOLDER", at)) {
            // 7 is the length of "$FOLDER" and must change along with that text.
            answer.replace(at, 7, folder.string());
        }
        // The descriptor from openFolder is a temporary that lives until the end of this
        // statement, so it is open for the whole call and closed after it.
        const contract::TimelineAnswerReading reading =
            contract::readTimelineAnswer(answer, asked, folder, openFolder(folder).get());
        EXPECT_TRUE(reading.answer) << seed.path().filename() << ": " << reading.problem;
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "the corpus is where the build says";
}

TEST(AnsweredPictureTest, ATapOpensTheLastLinkThereElseTheWidgetsURL) {
    contract::AnsweredPicture picture;
    picture.widgetURL = "quellin://routes";
    // The links overlap: Map covers 10 to 30 in both directions, inside Row, which covers 0 to 100
    // by 0 to 50. Their order counts, as the later one wins where both lie.
    picture.links = {{"Row", "quellin://row", {0, 0, 100, 50}},
                     {"Map", "quellin://map", {10, 10, 20, 20}}};
    struct Case {
        double x, y;
        std::optional<std::string> url;
    };
    // The point 15, 15 is in both links and gives the later, Map. The point 30, 30 is on Map's far
    // edges, which do not belong to it, so Row answers. At 150, 40 there is no link and the
    // widget's own URL is used.
    const Case cases[] = {{15, 15, "quellin://map"},
                          {50, 40, "quellin://row"},
                          {150, 40, "quellin://routes"},
                          {30, 30, "quellin://row"}};
    for (const Case& c : cases) EXPECT_EQ(picture.urlAt(c.x, c.y), c.url) << c.x << "," << c.y;
    // With the fallback gone, the same point outside both links must give no URL at all.
    picture.widgetURL.reset();
    EXPECT_EQ(picture.urlAt(150, 40), std::nullopt) << "no widget URL: nothing";
}

TEST(RequestArgumentsTest, AsksForTheTimelineWithPicturesAsTheExtensionTakesIt) {
    contract::PictureSettings settings;
    settings.families = {WidgetFamily::systemSmall, WidgetFamily::systemMedium};
    settings.schemes = {ColorScheme::light, ColorScheme::dark};
    settings.scale = 3;
    settings.renderingMode = contract::RenderingMode::accented;
    settings.redacted = true;
    settings.locale = "en_US";
    settings.timeZone = "UTC";
    // The date is 9114 days, 14 hours and a quarter of a second after the start of 2001 in UTC,
    // which is why the expected text ends in 14:00:00.250Z.
    const auto arguments = contract::timelineWithPicturesArguments(
        settings, foundation::Date{787'500'000.25}, "/tmp/p");
    // The comparison covers order as well as content. Lists are joined with commas into one
    // argument, and "--redacted" is a switch with no value after it.
    const std::vector<std::string> expected{"timeline",
                                            "--pictures",
                                            "/tmp/p",
                                            "--family",
                                            "systemSmall,systemMedium",
                                            "--scheme",
                                            "light,dark",
                                            "--scale",
                                            "3",
                                            "--now",
                                            "2025-12-15T14:00:00.250Z",
                                            "--rendering-mode",
                                            "accented",
                                            "--redacted",
                                            "--locale",
                                            "en_US",
                                            "--time-zone",
                                            "UTC"};
    EXPECT_EQ(arguments, expected);
    // Without a mode, redaction, locale or zone, the extension's own defaults hold.
    const auto plain = contract::timelineWithPicturesArguments(contract::PictureSettings{},
                                                               foundation::Date{787'500'000}, "/p");
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "--rendering-mode"), 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "--redacted"), 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "--locale"), 0);
}

}  // namespace
