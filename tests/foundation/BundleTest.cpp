// Bundle: the folder of the running executable, its Info dictionary read from XML or binary
// property lists with typed values, and resources inside the bundle.

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/Bundle.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using foundation::Bundle;
using foundation::OtherPropertyListValue;
using foundation::PropertyListValue;
using testing_support::TemporaryDirectory;

// Checks property list reading and resource lookup on bundles built in scratch folders, and the
// shared main bundle on the test executable itself. This one document feeds both the XML and the
// binary test: the first writes it as it stands, the second converts it, and both hand the
// resulting bundle to the same set of expectations. A value added here therefore needs its
// expectation only once. The remaining tests cover the refusals, where a bundle still comes back
// but answers nothing for the key or path asked.
constexpr const char* kXMLInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>QuellinAppGroup</key>
	<string>group.com.quellin.route</string>
	<key>Count</key>
	<integer>42</integer>
	<key>Negative</key>
	<integer>-7</integer>
	<key>Ratio</key>
	<real>0.35</real>
	<key>Enabled</key>
	<true/>
	<key>Disabled</key>
	<false/>
	<key>List</key>
	<array><string>a</string></array>
	<key>Nested</key>
	<dict><key>x</key><string>y</string></dict>
	<key>Bytes</key>
	<data>AAEC</data>
	<key>Empty</key>
	<string></string>
</dict>
</plist>
)";

// Shared by the XML and the binary test, so a difference between the two readers shows as a
// failure in one of them. `format` only labels the failure message.
void expectTypedValues(const Bundle& bundle, const char* format) {
    EXPECT_EQ(bundle.object("QuellinAppGroup"),
              PropertyListValue(std::string("group.com.quellin.route")))
        << format;
    EXPECT_EQ(bundle.string("QuellinAppGroup"), "group.com.quellin.route") << format;
    EXPECT_EQ(bundle.object("Count"), PropertyListValue(std::int64_t{42})) << format;
    EXPECT_EQ(bundle.object("Negative"), PropertyListValue(std::int64_t{-7})) << format;
    EXPECT_EQ(bundle.object("Ratio"), PropertyListValue(0.35)) << format;
    EXPECT_EQ(bundle.object("Enabled"), PropertyListValue(true)) << format;
    EXPECT_EQ(bundle.object("Disabled"), PropertyListValue(false)) << format;
    // Lists, dictionaries and data all come back as the same placeholder, which tells that the key
    // is there but carries none of its contents.
    EXPECT_EQ(bundle.object("List"), PropertyListValue(OtherPropertyListValue{})) << format;
    EXPECT_EQ(bundle.object("Nested"), PropertyListValue(OtherPropertyListValue{})) << format;
    EXPECT_EQ(bundle.object("Bytes"), PropertyListValue(OtherPropertyListValue{})) << format;
    // An empty text is a value: this yields "", while a key that is absent yields nothing.
    EXPECT_EQ(bundle.string("Empty"), "") << format;
    // A number, a flag or a list under a key is not a text.
    for (const char* key : {"Count", "Ratio", "Enabled", "List", "Nested", "Bytes"}) {
        EXPECT_FALSE(bundle.string(key)) << format << ": " << key;
    }
    EXPECT_FALSE(bundle.object("Missing")) << format;
    // `x` exists only inside `Nested`, so finding it here would mean that the lookup descends into
    // dictionaries.
    EXPECT_FALSE(bundle.object("x")) << format << ": nested keys are not top-level keys";
    EXPECT_FALSE(bundle.object("quellinappgroup")) << format << ": keys match case included";
}

TEST(BundleTest, ReadsAnXMLInfoPlistWithTypedValues) {
    TemporaryDirectory folder;
    folder.write("Info.plist", kXMLInfo);
    const Bundle bundle = Bundle::atPath(folder.path());
    EXPECT_EQ(bundle.bundlePath(), folder.path());
    expectTypedValues(bundle, "XML");
}

TEST(BundleTest, ReadsABinaryInfoPlistWithTypedValues) {
    // Convert the XML document with libplist itself, so both forms hold the same values.
    plist_t root = nullptr;
    // The length leaves out the terminating NUL. `root` starts as null, so a failed parse is
    // caught by the assertion below.
    plist_from_xml(kXMLInfo, static_cast<std::uint32_t>(std::char_traits<char>::length(kXMLInfo)),
                   &root);
    ASSERT_NE(root, nullptr);
    char* binary = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &binary, &length);
    // The tree is no longer needed once converted, and freeing it before the next assertion keeps
    // a failure there from leaking it.
    plist_free(root);
    ASSERT_NE(binary, nullptr);
    // Copied with its explicit length, since a binary property list may contain NUL bytes. The
    // copy also lets libplist's buffer be released at once.
    const std::string bytes(binary, length);
    plist_to_bin_free(binary);
    // Makes sure that the bytes carry the binary format's signature, so the checks below really
    // exercise that form and not XML again.
    ASSERT_TRUE(bytes.starts_with("bplist00"));

    TemporaryDirectory folder;
    folder.write("Info.plist", bytes);
    expectTypedValues(Bundle::atPath(folder.path()), "binary");
}

TEST(BundleTest, AnUnreadableInfoPlistGivesAnEmptyDictionary) {
    struct Case {
        const char* name;
        const char* contents;  // nothing: no Info.plist at all
    };
    // The truncated XML breaks off inside the value of `A`, which is why the loop asks for `A`: a
    // lenient parse that kept the half-read text "b" would be noticed. The truncated binary has a
    // valid signature and then only two bytes, far less than the trailer the format ends with.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not a property list", "hello"},
        {"truncated XML",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>A</key><string>b"},
        {"top-level array", "<plist version=\"1.0\"><array><string>a</string></array></plist>"},
        {"top-level string", "<plist version=\"1.0\"><string>a</string></plist>"},
        {"truncated binary", "bplist00\x01\x02"},
    };
    for (const Case& c : cases) {
        TemporaryDirectory folder;
        // A null pointer skips the write, which keeps a missing file apart from the empty one that
        // "" makes.
        if (c.contents != nullptr) folder.write("Info.plist", c.contents);
        const Bundle bundle = Bundle::atPath(folder.path());
        EXPECT_FALSE(bundle.object("A")) << c.name;
        EXPECT_FALSE(bundle.string("QuellinAppGroup")) << c.name;
    }
}

TEST(BundleTest, AFolderNamedInfoPlistIsNotRead) {
    // A folder can be opened for reading like a file, so a successful open alone does not prove
    // that there is a document to read.
    TemporaryDirectory folder;
    std::filesystem::create_directory(folder.path() / "Info.plist");
    EXPECT_FALSE(Bundle::atPath(folder.path()).object("QuellinAppGroup"));
}

TEST(BundleTest, MainIsTheFolderOfTheRunningExecutable) {
    const Bundle& main = Bundle::main();
    // Comparing addresses shows that both calls return the same object, not two equal ones.
    EXPECT_EQ(&main, &Bundle::main()) << "read once and shared";
    EXPECT_EQ(main.bundlePath(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
    // The build writes the test bundle's Info.plist from the template.
    EXPECT_EQ(main.string("CFBundleIdentifier"), "com.quellin.tests");
    EXPECT_EQ(main.string("QuellinAppGroup"), "group.com.quellin.tests");
}

TEST(BundleTest, PathForResourceFindsOnlyFilesInsideTheBundle) {
    TemporaryDirectory folder;
    const auto bundleFolder = folder.path() / "Example.bundle";
    folder.write("Example.bundle/en.lproj/Localizable.strings", "\"Map\" = \"Map\";");
    folder.write("Example.bundle/Info.plist", kXMLInfo);
    // Placed beside the bundle so that the climbing and absolute paths below lead to a file that
    // exists. Their refusal then cannot be explained by a missing file.
    folder.write("outside.txt", "secret");
    std::filesystem::create_directory(bundleFolder / "folder");
    const Bundle bundle = Bundle::atPath(bundleFolder);

    EXPECT_EQ(bundle.pathForResource("en.lproj/Localizable.strings"),
              bundleFolder / "en.lproj/Localizable.strings");
    EXPECT_EQ(bundle.pathForResource("Info.plist"), bundleFolder / "Info.plist");
    struct Case {
        const char* name;
        std::filesystem::path relative;
    };
    // `en.lproj/../../outside.txt` goes up to the bundle and then out of it.
    // `en.lproj/../Info.plist` ends at a file that was found just above by its plain name, yet it
    // is refused for the `..` in it. The absolute path matters because joining one to a folder
    // with `/` discards the folder.
    const Case refused[] = {
        {"missing", "de.lproj/Localizable.strings"},
        {"climbing out", "../outside.txt"},
        {"climbing in the middle", "en.lproj/../../outside.txt"},
        {"climbing and back", "en.lproj/../Info.plist"},
        {"absolute", (folder.path() / "outside.txt")},
        {"empty", ""},
        {"a folder", "folder"},
    };
    for (const Case& c : refused) EXPECT_FALSE(bundle.pathForResource(c.relative)) << c.name;
}

}  // namespace
