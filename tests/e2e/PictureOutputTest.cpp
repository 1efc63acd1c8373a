// `render` writing pictures through the real launcher: the three formats, the pixel scale,
// one file per family in a folder, the phone sizes, and refusals of bad options that name the
// option and write nothing.

#include <set>

#include "e2e/DrawnWidget.hpp"

namespace drawing_tests {
namespace {

// Runs the render command on a stored running snapshot and judges it by what a caller sees: exit
// status, printed paths, messages and the files left on disk. Tests that care about the command
// line pass their options through render, while those that care about sizes mostly use the
// inherited picture helper and read the pixels' dimensions. The refusal tests also check that
// nothing was printed or written, since a right message alone would not show that the command
// stopped in time.
class PictureOutput : public DrawnWidget {
  protected:
    void SetUp() override { ASSERT_TRUE(write(runningSnapshot())); }

    [[nodiscard]] ProcessResult render(std::vector<std::string> options) const {
        options.insert(options.begin(), "render");
        return host(options);
    }
};

// Recognizes each format by its first bytes, so a file with the right extension but another
// format's contents fails.
TEST_F(PictureOutput, EachFormatWritesItsKindOfFile) {
    struct Case {
        const char* format;
        std::string beginning;
    };
    // The PNG signature is eight bytes with no zero among them, so building the string from a
    // literal keeps it whole.
    const Case cases[] = {{"png", "\x89PNG\r\n\x1a\n"}, {"svg", "<?xml"}, {"pdf", "%PDF-"}};
    for (const Case& c : cases) {
        const fs::path path = scratch.path() / (std::string("medium.") + c.format);
        const ProcessResult result =
            render({"--family", "systemMedium", "--format", c.format, "--out", path.string()});
        ASSERT_EQ(result.exitStatus, 0) << c.format << ": " << result.standardError;
        // An exact comparison: the path and one line break are the entire output.
        EXPECT_EQ(result.standardOutput, path.string() + "\n")
            << c.format << ": says where the picture went";
        const std::string contents = testing_support::readFile(path);
        // A file shorter than the signature yields a shorter substring, so an empty file fails the
        // comparison instead of throwing.
        EXPECT_EQ(contents.substr(0, c.beginning.size()), c.beginning) << c.format;
        if (std::string(c.format) == "svg") {
            // The XML declaration would fit any XML document, so the svg element is looked for as
            // well.
            EXPECT_NE(contents.find("<svg"), std::string::npos);
        }
    }
}

// A family's size in points times the scale must be the picture's size in pixels: systemSmall is
// 158 points wide, so 158, 316 and 474 pixels at scales 1, 2 and 3.
TEST_F(PictureOutput, PngHasAPixelPerPointTimesTheScale) {
    for (int scale : {1, 2, 3}) {
        for (const Family& family : declaredFamilies()) {
            const auto image = picture(family.name, {}, scale);
            ASSERT_TRUE(image) << family.name << " at " << scale;
            EXPECT_EQ(image->width(), family.width * scale) << family.name << " at " << scale;
            EXPECT_EQ(image->height(), family.height * scale) << family.name << " at " << scale;
        }
    }
    // Three pixels per point, as on current phones, when no scale is given.
    const fs::path path = scratch.path() / "default.png";
    // Goes through render because no --scale may be passed here.
    ASSERT_EQ(
        render({"--family", "systemSmall", "--format", "png", "--out", path.string()}).exitStatus,
        0);
    const auto image = PngImage::read(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 158 * 3);
}

TEST_F(PictureOutput, AllFamiliesGoToAFolderOneFileEach) {
    for (const char* format : {"png", "svg", "pdf"}) {
        // A folder is made for them below one that exists.
        const fs::path folder = scratch.path() / (std::string("all-") + format);
        // At scale 1 a pixel is a point, so the pictures below can be compared with the family
        // sizes directly.
        const ProcessResult result = render(
            {"--family", "all", "--format", format, "--out", folder.string(), "--scale", "1"});
        ASSERT_EQ(result.exitStatus, 0) << format << ": " << result.standardError;
        std::set<std::string> files;
        // Collects whatever is in the folder, not just the names looked for, so that the
        // comparison of the two sets finds surplus files as well as missing ones.
        for (const auto& entry : fs::directory_iterator(folder))
            files.insert(entry.path().filename().string());
        std::set<std::string> expected;
        std::string listed;
        for (const Family& family : declaredFamilies()) {
            const std::string name = std::string(family.name) + "." + format;
            expected.insert(name);
            // The line break after the path makes sure the listed name ends there.
            EXPECT_NE(result.standardOutput.find((folder / name).string() + "\n"),
                      std::string::npos)
                << format << ": " << name << " is listed";
            // Only PNG files are decoded for their size; for the other formats the names and the
            // listing are checked.
            if (std::string(format) == "png") {
                const auto image = PngImage::read(folder / name);
                ASSERT_TRUE(image) << name;
                EXPECT_EQ(image->width(), family.width) << name;
                EXPECT_EQ(image->height(), family.height) << name;
            }
        }
        EXPECT_EQ(files, expected) << format;
    }
}

// Each device has its own canvas per family: systemMedium is 364 by 170 on the 6.7-inch phone but
// 321 by 148 on the 4.7-inch one.
TEST_F(PictureOutput, DevicesGiveTheirWidgetSizes) {
    struct Case {
        const char* device;
        const char* family;
        int width, height;
    };
    const Case cases[] = {
        {"6.7-inch", "systemSmall", 170, 170},     {"6.7-inch", "systemMedium", 364, 170},
        {"6.7-inch", "accessoryCircular", 76, 76}, {"6.7-inch", "accessoryRectangular", 172, 76},
        {"6.7-inch", "accessoryInline", 257, 26},  {"4.7-inch", "systemSmall", 148, 148},
        {"4.7-inch", "systemMedium", 321, 148},    {"4.7-inch", "accessoryCircular", 68, 68},
        {"6.1-inch", "systemMedium", 338, 158},    {"6.1-inch", "accessoryInline", 234, 26},
    };
    for (const Case& c : cases) {
        // Drawn at scale 1, so the table's point sizes are also the expected pixel sizes.
        const auto image = picture(c.family, {"--device", c.device}, 1);
        ASSERT_TRUE(image) << c.device << " " << c.family;
        EXPECT_EQ(image->width(), c.width) << c.device << " " << c.family;
        EXPECT_EQ(image->height(), c.height) << c.device << " " << c.family;
        // The tree reports the same canvas: its background covers the whole widget.
        const json laidOut = tree(c.family, {"--device", c.device});
        // A missing key makes at() throw, which fails the test rather than comparing against a
        // default.
        const json& background = laidOut.at("modifiers").at("containerBackground").at("content");
        EXPECT_EQ(frameOf(background).width, c.width) << c.device << " " << c.family;
        EXPECT_EQ(frameOf(background).height, c.height) << c.device << " " << c.family;
    }
}

// In each case one option is wrong or absent and the others are valid, so the option named in the
// message can only be the one under test.
TEST_F(PictureOutput, BadOptionsAreRefusedByNameAndWriteNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* option;
    };
    const fs::path out = scratch.path() / "refused.png";
    // Scales must be whole numbers from 1 to 3, hence the cases on both sides of the range and
    // between two steps. Mode names are case-sensitive: "Accented" is refused although "accented"
    // is a mode.
    const Case cases[] = {
        {"unknown format",
         {"--family", "systemSmall", "--format", "gif", "--out", out.string()},
         "--format"},
        {"scale 4",
         {"--family", "systemSmall", "--format", "png", "--scale", "4", "--out", out.string()},
         "--scale"},
        {"scale 0",
         {"--family", "systemSmall", "--format", "png", "--scale", "0", "--out", out.string()},
         "--scale"},
        {"scale 2.5",
         {"--family", "systemSmall", "--format", "png", "--scale", "2.5", "--out", out.string()},
         "--scale"},
        {"unknown device",
         {"--family", "systemSmall", "--format", "png", "--device", "x", "--out", out.string()},
         "--device"},
        {"unknown rendering mode",
         {"--family", "systemSmall", "--format", "png", "--rendering-mode", "x", "--out",
          out.string()},
         "--rendering-mode"},
        {"rendering mode in the wrong case",
         {"--family", "systemSmall", "--format", "png", "--rendering-mode", "Accented", "--out",
          out.string()},
         "--rendering-mode"},
        {"picture without a destination", {"--family", "systemSmall", "--format", "png"}, "--out"},
        {"unknown family",
         {"--family", "systemHuge", "--format", "png", "--out", out.string()},
         "--family"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = render(c.options);
        EXPECT_EQ(result.exitStatus, 2) << c.name;
        EXPECT_NE(result.standardError.find(c.option), std::string::npos)
            << c.name << ": " << result.standardError;
        EXPECT_TRUE(result.standardOutput.empty()) << c.name;
        // The cases share one destination, so a file written by one of them would fail the later
        // ones too.
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
}

TEST_F(PictureOutput, AMissingOrWrongFolderIsNamedAndNothingIsMade) {
    // Pictures go where --out points; a folder below one that is not there is told, never made
    // with every folder above it, and a path named as one picture is not made a folder.
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string named;
    };
    // Two levels that do not exist, so that creating parents along the way would leave a trace at
    // the upper one.
    const fs::path missing = scratch.path() / "missing" / "folder";
    // An ordinary file standing where a folder is asked for; its text is compared later to show it
    // was not overwritten.
    const fs::path file = scratch.write("a-file", "not a folder");
    // Without --family several families are drawn, which is why the count of 5 appears in a
    // message and must follow the declared families. A path that is both named like a picture and
    // below a missing folder is refused for the folder, so that check is expected to win.
    const Case cases[] = {
        {"several families into a folder below a missing one",
         {"--format", "png", "--out", (missing / "pictures").string()},
         "the folder '" + missing.string() + "' does not exist"},
        {"several families into a picture in a missing folder",
         {"--format", "png", "--out", (missing / "x.png").string()},
         "the folder '" + missing.string() + "' does not exist"},
        {"several families into a path named as one picture",
         {"--format", "png", "--out", (scratch.path() / "x.png").string()},
         "'" + (scratch.path() / "x.png").string() +
             "' names one picture, but 5 families are drawn, a file each"},
        {"several families into a file",
         {"--format", "svg", "--out", file.string()},
         "'" + file.string() + "' is not a folder"},
        {"one picture into a missing folder",
         {"--family", "systemSmall", "--format", "png", "--out", (missing / "x.png").string()},
         "the folder '" + missing.string() + "' does not exist"},
        {"a tree into a missing folder",
         {"--family", "systemSmall", "--out", (missing / "tree.json").string()},
         "the folder '" + missing.string() + "' does not exist"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = render(c.options);
        EXPECT_EQ(result.exitStatus, 2) << c.name;
        // The option and the reason are matched as one string, so the message must tie this very
        // reason to --out.
        EXPECT_NE(result.standardError.find("--out: " + c.named), std::string::npos)
            << c.name << ": " << result.standardError;
        EXPECT_TRUE(result.standardOutput.empty()) << c.name;
        // Looking for the uppermost missing folder is enough, since nothing can exist below it
        // without it.
        EXPECT_FALSE(fs::exists(scratch.path() / "missing")) << c.name;
        // Covers both a picture written there and a folder made under the picture's name.
        EXPECT_FALSE(fs::exists(scratch.path() / "x.png")) << c.name;
        EXPECT_EQ(testing_support::readFile(file), "not a folder") << c.name;
    }
}

}  // namespace
}  // namespace drawing_tests
