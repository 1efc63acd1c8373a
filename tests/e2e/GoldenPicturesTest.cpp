// Reference pictures through the real launcher: `preview --record` writes the sheet's pictures
// with a manifest, the same bytes on every run; `preview --verify` draws the same set again and
// passes; one changed pixel fails it, with a report whose diff marks that pixel; a set that
// changed, a broken folder and a kept document are each told apart.

#include <cstdlib>
#include <set>

#include "e2e/DrawnWidget.hpp"
#include "support/ExactPng.hpp"

namespace drawing_tests {
namespace {

// Drives `preview` through its round trip: recording writes pictures and a manifest into a folder,
// and verifying reads that folder, draws the set again and compares. Clock, locale and time zone
// are pinned only when recording, since a verification takes its settings from the manifest. The
// tests record first, then alter a picture, the manifest or the kept document, and verify again.
// The exit status tells the outcomes apart: 0 when the pictures match, 1 when they or their set
// differ, 2 when the references are refused. TMPDIR points into the scratch folder, so whatever
// the launcher leaves there can be seen.
const char* const kPinned[] = {"--now", "2025-12-15T14:00:30Z", "--locale",
                               "en_US", "--time-zone",          "UTC"};

class GoldenPictures : public DrawnWidget {
  protected:
    // The base class is constructed first, so `scratch` is ready when this initialiser uses it.
    fs::path temporary = scratch.path() / "tmp";

    // The folder has to exist before the tests look into it: both `fs::is_empty` and
    // `directory_iterator` throw on a missing one.
    void SetUp() override { fs::create_directories(temporary); }

    /// The launcher with `arguments` alone (a verification takes no clock or locale).
    [[nodiscard]] ProcessResult launcher(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), (kAppex / "quellin-widgets").string());
        std::map<std::string, std::string> env = environment();
        env["TMPDIR"] = temporary.string();
        return testing_support::runProcess(arguments, env);
    }

    /// References of two families at 1x, pinned, into `folder`.
    [[nodiscard]] ProcessResult record(const fs::path& folder,
                                       std::vector<std::string> more = {}) const {
        // Two families at one scale keep the set small. The pinned settings follow, because a
        // record made with the current time could not be repeated byte for byte, and `more` comes
        // last, for options such as `--snapshot`.
        std::vector<std::string> arguments{
            "preview", "--record", folder.string(), "--family", "systemSmall,accessoryRectangular",
            "--scale", "1"};
        arguments.insert(arguments.end(), std::begin(kPinned), std::end(kPinned));
        arguments.insert(arguments.end(), more.begin(), more.end());
        return launcher(arguments);
    }

    [[nodiscard]] static json manifestOf(const fs::path& folder) {
        // With exceptions turned off, a missing or broken manifest gives a discarded value.
        // `is_object()` is then false, so a test can fail with an assertion instead of an
        // exception.
        return json::parse(testing_support::readFile(folder / "manifest.json"), nullptr, false);
    }

    /// Every file in `folder`, by name, with its bytes.
    [[nodiscard]] static std::map<std::string, std::string> filesIn(const fs::path& folder) {
        // Keyed by bare file name and sorted by the map, so two folders compare equal whatever
        // their paths and whatever order the file system lists them in. Only the folder's own
        // entries are read, not those of folders below it.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = testing_support::readFile(entry.path());
        return files;
    }
};

TEST_F(GoldenPictures, RecordThenVerifyTwiceMatchesWithTheSameBytes) {
    const fs::path first = scratch.path() / "first", second = scratch.path() / "second";
    const ProcessResult recorded = record(first);
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.standardError;
    EXPECT_EQ(recorded.standardOutput, (first / "manifest.json").string() + "\n");
    ASSERT_EQ(record(second).exitStatus, 0);
    EXPECT_EQ(filesIn(first), filesIn(second)) << "two records are the same bytes";

    const json manifest = manifestOf(first);
    ASSERT_TRUE(manifest.is_object());
    EXPECT_EQ(manifest.at("settings").at("nowText"), "2025-12-15T14:00:30Z");
    EXPECT_EQ(manifest.at("settings").at("families"),
              json::array({"systemSmall", "accessoryRectangular"}));
    EXPECT_TRUE(manifest.at("drawnWith").contains("freetype"));
    std::set<std::string> files;
    for (const json& picture : manifest.at("pictures")) {
        files.insert(picture.at("file").get<std::string>());
        EXPECT_TRUE(picture.at("checksum").get<std::string>().starts_with("xxh3-128:"));
        // Reads each file back, so that the sizes in the manifest are checked against the picture
        // itself and not against the settings.
        const std::optional<PngImage> image = PngImage::read(first / picture.at("file"));
        ASSERT_TRUE(image) << picture.at("file");
        EXPECT_EQ(image->width(), picture.at("width")) << picture.at("file");
        EXPECT_EQ(image->height(), picture.at("height")) << picture.at("file");
    }
    // `files` is a set, so a file named by several variants counts once. Fewer files than pictures
    // therefore means that at least two variants point to the same file.
    EXPECT_LT(files.size(), manifest.at("pictures").size()) << "alike variants share a file";

    // The second run shows that the first one changed nothing that a verification depends on.
    for (int run = 1; run <= 2; ++run) {
        const ProcessResult verified = launcher({"preview", "--verify", first.string()});
        EXPECT_EQ(verified.exitStatus, 0) << "run " << run << ": " << verified.standardError;
        EXPECT_EQ(verified.standardOutput, "") << "no report is written when all match";
        EXPECT_NE(verified.standardError.find("pictures match"), std::string::npos)
            << verified.standardError;
    }
    EXPECT_TRUE(fs::is_empty(temporary)) << "a passing verification leaves nothing behind";
    // `second` was never verified, so it still holds the bytes as recorded and serves as the
    // untouched copy.
    EXPECT_EQ(filesIn(first), filesIn(second)) << "verifying writes nothing among the references";

    // Asked for, the report of a pass says so.
    const fs::path report = scratch.path() / "report";
    const ProcessResult reported =
        launcher({"preview", "--verify", first.string(), "--out", report.string()});
    EXPECT_EQ(reported.exitStatus, 0) << reported.standardError;
    const json summary = json::parse(testing_support::readFile(report / "report.json"));
    EXPECT_EQ(summary.at("passed"), true);
    // The count is of the manifest's entries, not of files: variants that share a file are each
    // compared.
    EXPECT_EQ(summary.at("compared"), manifest.at("pictures").size());

    // Recorded again with fewer families: the pictures no longer drawn go, a file of someone
    // else's stays.
    scratch.write("first/NOTES.txt", "kept");
    // Spelled out because `record` would ask for both families again. From here on `first` no
    // longer equals `second`.
    ASSERT_EQ(
        launcher({"preview", "--record", first.string(), "--family", "systemSmall", "--scale", "1",
                  "--now", "2025-12-15T14:00:30Z", "--locale", "en_US", "--time-zone", "UTC"})
            .exitStatus,
        0);
    // Picture names contain their family, as in `state0-systemSmall-light.png`, so a name with the
    // dropped family can only be a leftover of the first record.
    for (const auto& [name, bytes] : filesIn(first)) {
        EXPECT_EQ(name.find("accessoryRectangular"), std::string::npos) << name << " was left";
    }
    EXPECT_EQ(testing_support::readFile(first / "NOTES.txt"), "kept");
}

TEST_F(GoldenPictures, AOnePixelChangeFailsWithAReportWhoseDiffMarksThatPixel) {
    const fs::path references = scratch.path() / "references";
    ASSERT_EQ(record(references).exitStatus, 0);
    const std::string changedFile = "state0-systemSmall-light.png";
    const fs::path changed = references / changedFile;
    std::optional<testing_support::ExactPng> picture = testing_support::ExactPng::read(changed);
    ASSERT_TRUE(picture);
    // Copied before the edit. It is what the launcher should draw now, and the base for the
    // smaller change at the end of the test.
    const std::vector<std::uint8_t> original = picture->rgba;
    constexpr int kX = 40, kY = 60;  // inside the widget, on its opaque background
    std::uint8_t* pixel = picture->pixel(kX, kY);
    ASSERT_EQ(pixel[3], 255);
    // 255 minus a byte never gives the same byte, as 255 is odd, so the pixel surely changes: 20
    // becomes 235, for instance.
    pixel[0] = static_cast<std::uint8_t>(255 - pixel[0]);
    // Only the picture is rewritten. The manifest keeps the checksum of the old bytes, and the
    // status expected below is still `mismatch`, not an unreadable reference.
    ASSERT_TRUE(picture->write(changed));

    const fs::path report = scratch.path() / "report";
    const ProcessResult verified =
        launcher({"preview", "--verify", references.string(), "--out", report.string()});
    EXPECT_EQ(verified.exitStatus, 1) << verified.standardError;
    EXPECT_EQ(verified.standardOutput, (report / "index.html").string() + "\n");
    EXPECT_NE(verified.standardError.find("differ from the references"), std::string::npos)
        << verified.standardError;
    const json summary = json::parse(testing_support::readFile(report / "report.json"));
    EXPECT_EQ(summary.at("passed"), false);
    // Counted instead of expecting one: variants that look alike share a file, so a single edited
    // file can fail several entries of the report.
    std::size_t mismatches = 0;
    for (const json& result : summary.at("pictures")) {
        if (result.at("status") == "match") continue;
        ++mismatches;
        EXPECT_EQ(result.at("status"), "mismatch") << result.dump();
        EXPECT_EQ(result.at("referenceFile"), changedFile) << result.dump();
        EXPECT_EQ(result.at("differingPixels"), 1) << result.dump();
        // The area is x, y, width and height, so one changed pixel at 40, 60 gives [40, 60, 1, 1].
        EXPECT_EQ(result.at("differingArea"), json::array({kX, kY, 1, 1})) << result.dump();
        EXPECT_GT(result.at("share").get<double>(), 0);
        for (const char* kind : {"reference", "actual", "diff"}) {
            EXPECT_TRUE(fs::exists(report / result.at(kind).get<std::string>()))
                << kind << " of " << result.dump();
        }
        const std::optional<testing_support::ExactPng> diff =
            testing_support::ExactPng::read(report / result.at("diff").get<std::string>());
        ASSERT_TRUE(diff);
        int marked = 0;
        for (int y = 0; y < diff->height; ++y) {
            for (int x = 0; x < diff->width; ++x) {
                // `diff` is const, and the cast only serves to call `pixel` on it; nothing is
                // written through the pointer.
                const std::uint8_t* p = const_cast<testing_support::ExactPng&>(*diff).pixel(x, y);
                // The mark is opaque red 255, green 0, blue 170. The match is exact, so the rest
                // of the diff must be free of that colour for the count to come out as 1.
                const bool isMark = p[0] == 255 && p[1] == 0 && p[2] == 170 && p[3] == 255;
                marked += isMark ? 1 : 0;
                if (isMark) {
                    EXPECT_EQ(x, kX);
                    EXPECT_EQ(y, kY);
                }
            }
        }
        EXPECT_EQ(marked, 1) << "the diff marks the one pixel and nothing else";
        // The reference in the report is the changed one, the actual the one drawn now.
        EXPECT_EQ(
            testing_support::ExactPng::read(report / result.at("reference").get<std::string>())
                ->rgba,
            picture->rgba);
        EXPECT_EQ(
            testing_support::ExactPng::read(report / result.at("actual").get<std::string>())->rgba,
            original);
    }
    // The report's own total must agree with the entries counted above, and at least one entry
    // must have failed, or the checks in the loop would never have run.
    EXPECT_EQ(mismatches, summary.at("mismatches").get<std::size_t>());
    EXPECT_GE(mismatches, 1u);
    EXPECT_NE(testing_support::readFile(report / "index.html").find(changedFile),
              std::string::npos);

    // Without --out the report goes to a folder of its own in the temporary folder, named.
    const ProcessResult anywhere = launcher({"preview", "--verify", references.string()});
    EXPECT_EQ(anywhere.exitStatus, 1);
    // Exactly one entry also shows that the record and the verification with `--out` left nothing
    // here. It has to be asserted first, because the next line dereferences the iterator without
    // looking.
    ASSERT_EQ(std::distance(fs::directory_iterator(temporary), fs::directory_iterator()), 1);
    const fs::path made = fs::directory_iterator(temporary)->path();
    EXPECT_EQ(anywhere.standardOutput, (made / "index.html").string() + "\n");
    EXPECT_TRUE(fs::exists(made / "report.json"));

    // A difference within the tolerance passes, unless the tolerance is 0.
    picture->rgba = original;
    // The array holds four bytes a pixel, row after row: in a picture 100 wide, the pixel at 40,
    // 60 is number 60 * 100 + 40 = 6040 and its red byte is at 24160. Flipping the lowest bit
    // moves the value by exactly 1 and cannot overflow: 20 becomes 21, and 21 becomes 20.
    picture->pixel(kX, kY)[0] =
        static_cast<std::uint8_t>(original[(kY * picture->width + kX) * 4] ^ 1);
    ASSERT_TRUE(picture->write(changed));
    EXPECT_EQ(
        launcher({"preview", "--verify", references.string(), "--out", report.string()}).exitStatus,
        0);
    // The same references and the same difference of 1 as in the run before, so the tolerance
    // alone turns the pass into a failure.
    EXPECT_EQ(launcher({"preview", "--verify", references.string(), "--out", report.string(),
                        "--tolerance", "0"})
                  .exitStatus,
              1);
}

TEST_F(GoldenPictures, AChangedSetAndABrokenFolderAreToldApart) {
    const fs::path references = scratch.path() / "references";
    ASSERT_EQ(record(references).exitStatus, 0);
    const json manifest = manifestOf(references);

    struct Case {
        const char* name;
        // Edits a copy of the good manifest in place, so each case differs from a valid folder in
        // one respect.
        std::function<void(json&)> change;
        int exitStatus;
        const char* told;  // in the report's statuses, or the refusal's message
    };
    // Status 1 means that the folder could be compared and a report names the trouble; status 2
    // means that the manifest was refused. In the first case the picture's file stays in the
    // folder and only its entry goes: the manifest, not the folder's contents, decides what counts
    // as recorded.
    const Case cases[] = {
        {"a variant drawn now is not among the references",
         [](json& m) { m["pictures"].erase(m["pictures"].begin()); }, 1, "unrecorded"},
        {"a reference is no longer drawn",
         [](json& m) {
             // The added entry is a copy of a real one, so its file exists and is readable. Only
             // its key matches nothing that is drawn now.
             json extra = m["pictures"][0];
             extra["key"] = "state=gone";
             m["pictures"].push_back(extra);
         },
         1, "notDrawn"},
        {"a reference file is missing", [](json& m) { m["pictures"][0]["file"] = "missing.png"; },
         1, "referenceUnreadable"},
        {"a file outside the folder", [](json& m) { m["pictures"][0]["file"] = "../x.png"; }, 2,
         "is not a file in its folder"},
        {"another widget's references", [](json& m) { m["kind"] = "OtherWidget"; }, 2,
         "not of \"QuellinRouteWidget\""},
        {"a manifest of another version", [](json& m) { m["manifest"] = 2; }, 2,
         "not a manifest of version 1"},
        {"settings it cannot draw with", [](json& m) { m["settings"]["scale"] = 5; }, 2,
         "settings.scale"},
    };
    for (const Case& c : cases) {
        const fs::path folder = scratch.path() / c.name;
        // Without options, `fs::copy` creates the folder and copies the files directly in it, not
        // those of nested folders. Each case works on its own copy, so `references` stays good for
        // the next.
        fs::copy(references, folder);
        json changed = manifest;
        c.change(changed);
        // Replaces the manifest that was just copied. The case's name is also its folder's name,
        // so names must differ from each other and be valid as file names.
        scratch.write(fs::relative(folder / "manifest.json", scratch.path()), changed.dump());
        const fs::path report = scratch.path() / (std::string(c.name) + " report");
        const ProcessResult verified =
            launcher({"preview", "--verify", folder.string(), "--out", report.string()});
        EXPECT_EQ(verified.exitStatus, c.exitStatus) << c.name << ": " << verified.standardError;
        // A refusal is explained on standard error, and the loop moves on before `report.json` is
        // read.
        if (c.exitStatus == 2) {
            EXPECT_NE(verified.standardError.find(c.told), std::string::npos)
                << c.name << ": " << verified.standardError;
            continue;
        }
        const json summary = json::parse(testing_support::readFile(report / "report.json"));
        std::set<std::string> statuses;
        for (const json& result : summary.at("pictures")) statuses.insert(result.at("status"));
        // Only one picture needs to have the status, since the others in the set may well match.
        EXPECT_TRUE(statuses.contains(c.told)) << c.name << ": " << summary.dump();
    }
    // The folder named here was never made. That is a refusal too, not a difference, and the
    // message names the option.
    const ProcessResult noManifest =
        launcher({"preview", "--verify", (scratch.path() / "nothing").string()});
    EXPECT_EQ(noManifest.exitStatus, 2);
    EXPECT_NE(noManifest.standardError.find("--verify"), std::string::npos);
}

TEST_F(GoldenPictures, ADocumentsReferencesKeepTheDocumentTheyWereDrawnFrom) {
    const fs::path document = scratch.write("running.json", runningSnapshot().dump());
    const fs::path references = scratch.path() / "references";
    ASSERT_EQ(record(references, {"--snapshot", document.string()}).exitStatus, 0);
    // The copy is compared byte for byte, so the document is kept as it was given and not written
    // out anew.
    EXPECT_EQ(testing_support::readFile(references / "snapshot.json"),
              testing_support::readFile(document));
    fs::remove(document);  // verification reads the copy beside the pictures
    EXPECT_EQ(launcher({"preview", "--verify", references.string()}).exitStatus, 0);

    json paused = runningSnapshot();
    paused["routeState"] = "paused";
    // Overwrites the kept copy and leaves manifest and pictures alone. The launcher then draws a
    // paused route against pictures of a running one: a difference with status 1, not a refusal
    // with status 2.
    scratch.write("references/snapshot.json", paused.dump());
    EXPECT_EQ(launcher({"preview", "--verify", references.string(), "--out",
                        (scratch.path() / "report").string()})
                  .exitStatus,
              1)
        << "another document draws other pictures";
}

}  // namespace
}  // namespace drawing_tests
