// `timeline --pictures DIR` through the real launcher, the one request the live host makes:
// the timeline as today plus a picture of every entry in every asked family and scheme, each
// named in its entry, drawn exactly as `render` draws that entry, and always of the same
// reading of the snapshot as the entries, even while the file is being replaced.

#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

// Runs the launcher's timeline request with a picture folder and checks the JSON answer, the PNG
// files and the folder against separate `timeline`, `describe` and `render` runs. Each test writes
// a snapshot first, then sends requests, mostly through `timelineWithPictures`, which parses the
// answer or returns null after noting a failure. Requests within a test that use `pictures` share
// that folder, and the file names depend only on entry, family and scheme. A later request
// therefore replaces earlier pictures, and their bytes have to be read before it runs.
class TimelinePictures : public DrawnWidget {
  protected:
    // Two levels deep, so that the request has to make both folders itself; the first test checks
    // the mode of each.
    fs::path pictures = scratch.path() / "host" / "pictures";

    /// The request's document; null (with a failure noted) when it did not succeed.
    [[nodiscard]] json timelineWithPictures(std::vector<std::string> options = {}) const {
        // The command and folder go ahead of the test's own options, so {"--redacted"} becomes
        // timeline --pictures DIR --redacted. The vector is taken by value, which leaves the
        // caller's list unchanged.
        options.insert(options.begin(), {"timeline", "--pictures", pictures.string()});
        const ProcessResult result = host(options);
        if (result.exitStatus != 0) {
            // The ASSERT macros return void and cannot be used in a function that returns a value.
            // The test runs on after this failure, so callers check for null before reading
            // members.
            ADD_FAILURE() << "timeline --pictures failed: " << result.standardError;
            return json();
        }
        return json::parse(result.standardOutput);
    }
};

TEST_F(TimelinePictures, NamesAPictureOfEveryEntryFamilyAndScheme) {
    ASSERT_TRUE(write(runningSnapshot()));
    const json answer = timelineWithPictures({"--scheme", "light,dark", "--scale", "2"});
    ASSERT_FALSE(answer.is_null());
    EXPECT_TRUE(answer.at("snapshotProblem").is_null());
    EXPECT_EQ(answer.at("kind"), json::parse(host({"describe"}).standardOutput).at("kind"))
        << "the kind a companion app names is the declaration's";

    // The entries and the reload date are the plain timeline's.
    const json plain = json::parse(host({"timeline"}).standardOutput);
    ASSERT_EQ(answer.at("entries").size(), plain.at("entries").size());
    ASSERT_EQ(answer.at("entries").size(), 2u) << "fresh: now and when the report turns stale";
    EXPECT_EQ(answer.at("reloadAfter"), plain.at("reloadAfter"));

    // Kept across entries, so a path shared by two entries is caught; `drawn` below starts anew
    // for each entry.
    std::set<std::string> files;
    for (std::size_t i = 0; i < answer.at("entries").size(); ++i) {
        json entry = answer.at("entries").at(i);
        const json pictureList = entry.at("pictures");
        // `entry` is a copy, and its picture list was copied out just before. What is left has to
        // equal the plain timeline's entry, so pictures may add this one member and change nothing
        // else.
        entry.erase("pictures");
        EXPECT_EQ(entry, plain.at("entries").at(i)) << "entry " << i;
        // By default every family the widget supports, each in the asked schemes.
        ASSERT_EQ(pictureList.size(), declaredFamilies().size() * 2) << "entry " << i;
        // The list's length alone would accept one pair listed twice and another left out; a set
        // of family/scheme pairs does not.
        std::set<std::string> drawn;
        for (const json& picture : pictureList) {
            const std::string family = picture.at("family"), scheme = picture.at("scheme");
            const std::string what = "entry " + std::to_string(i) + " " + family + " " + scheme;
            drawn.insert(family + "/" + scheme);
            const fs::path file = picture.at("file").get<std::string>();
            EXPECT_TRUE(file.is_absolute()) << what;
            EXPECT_EQ(file.parent_path(), pictures) << what;
            EXPECT_EQ(file.filename(),
                      "entry" + std::to_string(i) + "-" + family + "-" + scheme + ".png")
                << what;
            EXPECT_TRUE(files.insert(file.string()).second) << what << ": named twice";
            const Family& expected = familyNamed(family);
            EXPECT_EQ(picture.at("width"), expected.width) << what;
            EXPECT_EQ(picture.at("height"), expected.height) << what;
            EXPECT_EQ(picture.at("scale"), 2) << what;
            // The pixel size is read from the file itself, while the answer gives the unscaled
            // size: a declared width of 100 at scale 2 must give 200 pixels.
            const auto image = PngImage::read(file);
            ASSERT_TRUE(image) << what << ": " << file;
            EXPECT_EQ(image->width(), expected.width * 2) << what;
            EXPECT_EQ(image->height(), expected.height * 2) << what;
        }
        // Five families in two schemes give ten distinct pairs.
        EXPECT_EQ(drawn.size(), 10u) << "entry " << i;
    }
    // The folder and the one above it were made for the pictures, private to their owner.
    for (const fs::path& folder : {pictures, pictures.parent_path()}) {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        // The mask drops the file-type bits of `st_mode` and keeps the permissions: the owner has
        // full access, group and others none.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    std::size_t inFolder = 0;
    // Counts what is really on disk, so a leftover temporary file would make the total exceed the
    // named pictures.
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(pictures)) ++inFolder;
    EXPECT_EQ(inFolder, files.size()) << "nothing else is left in the folder";
}

TEST_F(TimelinePictures, EachPictureIsTheRenderOfItsEntry) {
    ASSERT_TRUE(write(runningSnapshot()));
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        // Lock-screen families draw vibrant unless a mode is given, as render does.
        {"defaults", {}},
        {"every drawing option",
         {"--rendering-mode", "accented", "--redacted", "--device", "6.7-inch", "--scheme", "dark",
          "--scale", "1"}},
    };
    for (const Case& c : cases) {
        const json answer = timelineWithPictures(c.options);
        ASSERT_FALSE(answer.is_null()) << c.name;
        for (std::size_t i = 0; i < answer.at("entries").size(); ++i) {
            for (const json& picture : answer.at("entries").at(i).at("pictures")) {
                const std::string family = picture.at("family");
                // The name leaves out entry and case, so each render overwrites the last one of
                // its family; the comparison has to come before the next render.
                const fs::path rendered = scratch.path() / ("render-" + family + ".png");
                std::vector<std::string> render{"render",  "--family",        family,
                                                "--entry", std::to_string(i), "--format",
                                                "png",     "--out",           rendered.string()};
                // Both commands get the same drawing options, so a difference in the bytes comes
                // from how the entry was drawn and not from what was asked.
                render.insert(render.end(), c.options.begin(), c.options.end());
                const ProcessResult result = host(render);
                ASSERT_EQ(result.exitStatus, 0) << c.name << ": " << result.standardError;
                EXPECT_TRUE(testing_support::readFile(picture.at("file").get<std::string>()) ==
                            testing_support::readFile(rendered))
                    << c.name << ", entry " << i << " " << family
                    << ": not the render of its entry";
            }
        }
    }
}

TEST_F(TimelinePictures, AccessibilityLabelsReadTheShownTexts) {
    ASSERT_TRUE(write(runningWith({{"status", "Evening loop"}})));
    const json answer =
        timelineWithPictures({"--family", "systemMedium,accessoryRectangular,accessoryInline"});
    ASSERT_FALSE(answer.is_null());
    for (const json& picture : answer.at("entries").at(0).at("pictures")) {
        const std::string family = picture.at("family");
        const json laidOut = tree(family);
        std::string expected;
        // Joins the texts in drawing order with a comma and a space: "A" and "B" give "A, B". No
        // separator is added while `expected` is still empty.
        for (const DrawnText& text : drawnTexts(laidOut))
            expected += (expected.empty() ? "" : ", ") + text.drawn;
        EXPECT_EQ(picture.at("accessibilityLabel"), expected) << family;
        // Without this, a label and a tree that both lacked the status would still compare equal.
        EXPECT_NE(expected.find("Evening loop"), std::string::npos) << family << ": " << expected;
    }
    // A redacted picture hides the widget's texts, all privacy-sensitive, and so does its label.
    const json redacted = timelineWithPictures({"--family", "systemMedium", "--redacted"});
    ASSERT_FALSE(redacted.is_null());
    EXPECT_EQ(redacted.at("entries").at(0).at("pictures").at(0).at("accessibilityLabel"), "");
}

TEST_F(TimelinePictures, EntriesAndPicturesComeFromOneReadingWhileTheFileChanges) {
    // The two snapshots differ in appearance as well as status, and the second in progress too, so
    // their pictures can be told apart.
    const json alpha = runningWith({{"status", "Alpha"}, {"appearance", "dark"}});
    const json bravo =
        runningWith({{"status", "Bravo"}, {"appearance", "light"}, {"progress", 0.9}});
    const std::vector<std::string> options{"--family", "systemSmall"};
    // What each entry of each snapshot looks like when the file holds still.
    std::map<std::string, std::vector<std::string>> reference;
    for (const json& snapshot : {alpha, bravo}) {
        ASSERT_TRUE(write(snapshot));
        const json answer = timelineWithPictures(options);
        ASSERT_FALSE(answer.is_null());
        for (const json& entry : answer.at("entries")) {
            // Stores the bytes and not the path, because the next request writes to the same
            // names. The position in the vector is the entry's index, which the loop below relies
            // on.
            reference[snapshot.at("status")].push_back(testing_support::readFile(
                entry.at("pictures").at(0).at("file").get<std::string>()));
        }
    }
    // If both snapshots drew alike, a picture of the wrong one would go unnoticed.
    ASSERT_TRUE(reference["Alpha"].front() != reference["Bravo"].front());

    // The app replaces the file as fast as it can, atomically, as the store does.
    const fs::path file = dataHome / "group-containers" / QUELLIN_APP_GROUP / "WidgetSnapshot.json";
    // Even turns write Alpha and odd turns Bravo.
    const std::string documents[] = {alpha.dump(), bravo.dump()};
    std::atomic<bool> done{false};
    std::atomic<int> replacements{0};
    std::thread app([&] {
        for (int turn = 0; !done; ++turn) {
            // Kept in the target's own folder, since a rename replaces a file in one step only
            // within one file system. A reader then opens the whole old document or the whole new
            // one.
            const fs::path temporary = file.parent_path() / ".replacement";
            scratch.write(fs::relative(temporary, scratch.path()), documents[turn % 2]);
            fs::rename(temporary, file);
            ++replacements;
        }
    });
    for (int run = 0; run < 12; ++run) {
        const json answer = timelineWithPictures(options);
        // The failure is already noted; leaving the loop still reaches the lines that stop and
        // join the writer.
        if (answer.is_null()) break;
        for (std::size_t i = 0; i < answer.at("entries").size(); ++i) {
            const json& entry = answer.at("entries").at(i);
            // Either snapshot is acceptable in any run. The entry's own status picks the reference
            // its picture must match, so an Alpha entry with a Bravo picture fails.
            const std::string status = entry.at("snapshot").at("status");
            ASSERT_TRUE(reference.count(status) && i < reference[status].size())
                << "run " << run << ": " << status;
            const json& picture = entry.at("pictures").at(0);
            // Compared whole, so that a failure does not print two pictures' bytes.
            EXPECT_TRUE(testing_support::readFile(picture.at("file").get<std::string>()) ==
                        reference[status][i])
                << "run " << run << ", entry " << i
                << ": the picture is not of the entry's snapshot, " << status;
            EXPECT_NE(picture.at("accessibilityLabel").get<std::string>().find(status),
                      std::string::npos)
                << "run " << run << ": " << picture.at("accessibilityLabel");
        }
    }
    // Has to come before the join, because the writer loops until it sees this flag.
    done = true;
    app.join();
    // More replacements than the twelve requests; with fewer, the runs could have passed over a
    // file that hardly changed.
    EXPECT_GT(replacements.load(), 12) << "the file changed while the requests ran";
}

TEST_F(TimelinePictures, APictureThatCannotBeWrittenFailsTheRequestWithNoDocument) {
    ASSERT_TRUE(write(runningSnapshot()));
    const fs::path occupied = scratch.write("occupied", "not a folder");
    const fs::path blocked = scratch.path() / "blocked";
    // Takes the exact name of the first entry's small light picture, so the folder itself is
    // usable and only that one file cannot be put in place.
    fs::create_directories(blocked /
                           "entry0-systemSmall-light.png");  // a folder where a picture goes
    struct Case {
        const char* name;
        fs::path folder;
    };
    const Case cases[] = {{"the folder is a file", occupied},
                          {"a picture's name is taken by a folder", blocked}};
    for (const Case& c : cases) {
        // Asks for a second family whose name is free in the blocked folder: one failed picture
        // must fail the whole request.
        const ProcessResult result = host(
            {"timeline", "--pictures", c.folder.string(), "--family", "systemSmall,systemMedium"});
        EXPECT_EQ(result.exitStatus, 2) << c.name;
        // A caller must not receive a document that names pictures which were not written.
        EXPECT_TRUE(result.standardOutput.empty()) << c.name << ": " << result.standardOutput;
        EXPECT_NE(result.standardError.find("--pictures"), std::string::npos)
            << c.name << ": " << result.standardError;
    }
    // The file in the folder's place must be neither replaced nor emptied by the failed request.
    EXPECT_EQ(testing_support::readFile(occupied), "not a folder");
}

}  // namespace
}  // namespace drawing_tests
