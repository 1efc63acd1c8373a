// Property lists are bounded in depth and size before libplist parses them, in both forms:
// a list within the bounds is read as before, one past them is refused without a crash, and a
// binary list whose structure leads outside itself or back into itself, or whose dictionary
// key holds a NUL character, is refused.

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <string>

#include "foundation/Bundle.hpp"
#include "foundation/PropertyListBounds.hpp"
#include "support/HostilePropertyLists.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using foundation::isWithinPropertyListBounds;
using foundation::kPropertyListNestingLimit;
using foundation::kPropertyListValueLimit;
using testing_support::BinaryPropertyList;
using testing_support::nestedBinaryInfo;
using testing_support::nestedXMLInfo;
using testing_support::sharedBinaryInfo;

// Hand-built lists, some at the limits and some broken, go to isWithinPropertyListBounds, and two
// of the tests also write them as Info.plist in a temporary folder and open that as a Bundle. The
// bundle must agree with the check: it finds the app group in a list that is taken and nothing in
// one that is refused. This group name is the value the builders store, so finding it shows that
// the list was really parsed. The last test goes the other way and checks lists that libplist
// itself wrote.
constexpr const char* kGroup = "group.com.quellin.route";

// Builds a list of exactly count values, keys included; count must be at least 5. For 8, the loop
// adds three <true/> elements to the five fixed values.
std::string xmlWithValues(std::size_t count) {
    std::string values;
    // The dictionary, its two keys, the group and the array are five values.
    for (std::size_t i = 5; i < count; ++i) values += "<true/>";
    return std::string("<plist version=\"1.0\"><dict><key>QuellinAppGroup</key><string>") + kGroup +
           "</string><key>Many</key><array>" + values + "</array></dict></plist>";
}

// The binary twin of xmlWithValues. Every array item refers to the same leaf object, so the file
// holds only a handful of objects however large count is, and the limit has to count values as
// they are reached, not objects as they are stored. A count below 5 would wrap around in the
// unsigned subtraction.
std::string binaryWithValues(std::size_t count) {
    BinaryPropertyList list;
    const std::uint32_t leaf = list.string("x");
    // The dictionary, its two keys, the group and the array are five values.
    const std::vector<std::uint32_t> items(count - 5, leaf);
    const std::uint32_t many = list.array(items);
    const std::uint32_t groupKey = list.string("QuellinAppGroup");
    const std::uint32_t group = list.string(kGroup);
    const std::uint32_t manyKey = list.string("Many");
    // Objects refer to each other by index, so the strings and the array are added before the
    // dictionary that names them. Keys and values pair up by position, and the index of the
    // dictionary makes it the top object.
    return list.bytes(list.dictionary({groupKey, manyKey}, {group, many}));
}

TEST(PropertyListBounds, ListsAtTheLimitsAreTakenAndOnePastThemRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool taken;
    };
    // Each limit is tested at its value and one past it, so a limit that is off by one in either
    // direction fails a case. Forty doublings stand for more than 10^12 values, which a check that
    // walked them all before comparing would not finish.
    const Case cases[] = {
        {"binary, nested to the limit", nestedBinaryInfo(kPropertyListNestingLimit, kGroup), true},
        {"binary, one level deeper", nestedBinaryInfo(kPropertyListNestingLimit + 1, kGroup),
         false},
        {"binary, 100,000 levels", nestedBinaryInfo(100'000, kGroup), false},
        {"XML, nested to the limit", nestedXMLInfo(kPropertyListNestingLimit, kGroup), true},
        {"XML, one level deeper", nestedXMLInfo(kPropertyListNestingLimit + 1, kGroup), false},
        {"XML, 60,000 levels", nestedXMLInfo(60'000, kGroup), false},
        {"binary, as many values as the limit", binaryWithValues(kPropertyListValueLimit), true},
        {"binary, one value more", binaryWithValues(kPropertyListValueLimit + 1), false},
        {"XML, as many values as the limit", xmlWithValues(kPropertyListValueLimit), true},
        {"XML, one value more", xmlWithValues(kPropertyListValueLimit + 1), false},
        // 2^13 values within the limit, 2^14 past it, both from a few hundred bytes.
        {"binary, shared arrays doubling 12 times", sharedBinaryInfo(12, kGroup), true},
        {"binary, shared arrays doubling 14 times", sharedBinaryInfo(14, kGroup), false},
        {"binary, shared arrays doubling 40 times", sharedBinaryInfo(40, kGroup), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWithinPropertyListBounds(c.bytes), c.taken) << c.name;
        // The bundle reads what is taken and reads nothing of the rest, without crashing.
        testing_support::TemporaryDirectory folder;
        // The folder is new for each case, so the bundle cannot find a list left by an earlier
        // one, and the file has to exist before the bundle is opened.
        folder.write("Info.plist", c.bytes);
        const foundation::Bundle bundle = foundation::Bundle::atPath(folder.path());
        EXPECT_EQ(bundle.string("QuellinAppGroup").has_value(), c.taken) << c.name;
    }
}

TEST(PropertyListBounds, XMLMarkupThatOpensNothingIsNotCounted) {
    struct Case {
        const char* name;
        std::string document;
    };
    std::string arrays;
    // The tags are never closed, so counting them would stack them 40 deep. These cases prove
    // something only while 40 is more than the nesting limit; raise this count along with the
    // limit.
    for (int i = 0; i < 40; ++i) arrays += "<array>";
    const Case cases[] = {
        {"a comment", "<plist><dict><!-- " + arrays + " --></dict></plist>"},
        {"a CDATA section",
         "<plist><dict><key>a</key><string><![CDATA[" + arrays + "]]></string></dict></plist>"},
        {"a document type with an internal subset",
         "<!DOCTYPE plist [ <!ENTITY x \"" + arrays + "\"> ]><plist><dict></dict></plist>"},
        {"a processing instruction", "<?xml " + arrays + "?><plist><dict></dict></plist>"},
        {"an attribute", "<plist version=\"" + arrays + "\"><dict></dict></plist>"},
    };
    std::string emptyArrays = "<plist><dict><key>a</key><array>";
    // Both spellings of an empty element are used, with and without the blank before the slash.
    // Missing either as self-closing would leave 40 levels open.
    for (int i = 0; i < 40; ++i) emptyArrays += "<array/><array />";
    EXPECT_TRUE(isWithinPropertyListBounds(emptyArrays + "</array></dict></plist>"))
        << "empty arrays side by side open one level each, not one inside the other";
    // At the deepest level an empty one is one level too many, as in a binary list.
    std::string atLimit = nestedXMLInfo(kPropertyListNestingLimit, kGroup);
    std::string emptyPastIt = nestedXMLInfo(kPropertyListNestingLimit - 1, kGroup);
    // Replacing zero characters is an insertion. The first closing tag ends the innermost array,
    // so the empty one lands one level below it, which here is exactly the limit.
    emptyPastIt.replace(emptyPastIt.find("</array>"), 0, "<array/>");
    EXPECT_TRUE(isWithinPropertyListBounds(atLimit));
    EXPECT_TRUE(isWithinPropertyListBounds(emptyPastIt)) << "an empty array at the limit";
    std::string onePast = atLimit;
    // The same insertion into a list already at the limit puts the empty array one level past it.
    onePast.replace(onePast.find("</array>"), 0, "<array/>");
    EXPECT_FALSE(isWithinPropertyListBounds(onePast)) << "an empty array past the limit";
    for (const Case& c : cases) EXPECT_TRUE(isWithinPropertyListBounds(c.document)) << c.name;
}

TEST(PropertyListBounds, ABinaryListThatLeadsOutsideOrIntoItselfIsRefused) {
    const std::string good = nestedBinaryInfo(3, kGroup);
    // The unpatched list must pass first; otherwise a refusal of a patched copy would say nothing
    // about the patch.
    ASSERT_TRUE(isWithinPropertyListBounds(good));
    // A binary list ends in a trailer of 32 bytes. Byte 6 holds the size of an offset, bytes 16 to
    // 23 the top object and bytes 24 to 31 the position of the offset table, with numbers in
    // big-endian order.
    const std::size_t trailer = good.size() - 32;
    // Overwrites as many bytes as it is given, so the copy keeps its length and its trailer stays
    // where it was.
    const auto patched = [&](std::size_t at, std::string bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    BinaryPropertyList loop;
    // The index is asked for before the array is added, which is the one way to let the array name
    // itself as its own item.
    const std::uint32_t self = loop.nextIndex();
    loop.array({self});
    BinaryPropertyList outside;
    // This array is the only object in its list, so index 7 refers to nothing.
    outside.array({7});
    // A key of one NUL character, as UTF-16 and as ASCII, beside the app group.
    const auto withKey = [](auto makeKey) {
        // The app group is stored intact beside the odd key, so a refusal can only come from that
        // key, and a bundle that parsed the list anyway would find the group.
        BinaryPropertyList list;
        const std::uint32_t groupKey = list.string("QuellinAppGroup");
        const std::uint32_t group = list.string(kGroup);
        const std::uint32_t key = makeKey(list);
        const std::uint32_t value = list.string("x");
        return list.bytes(list.dictionary({groupKey, key}, {group, value}));
    };
    // The length is passed along because a string made from the pointer alone would stop at the
    // NUL and leave an ordinary key "a".
    const std::string utf16Nul = withKey(
        [](BinaryPropertyList& list) { return list.utf16String(std::u16string(u"a\0", 2)); });
    const std::string asciiNul =
        withKey([](BinaryPropertyList& list) { return list.string(std::string("a\0b", 3)); });
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Seven zero bytes and 0x7F read as 127 in big-endian order, far more than the objects of a
    // list nested three deep.
    const Case cases[] = {
        {"an array holding itself", loop.bytes(self)},
        {"a reference past the last object", outside.bytes(0)},
        {"no trailer", good.substr(0, 20)},
        {"the top object past the last", patched(trailer + 16, std::string(7, '\0') + '\x7F')},
        {"the offset table past the end", patched(trailer + 24, std::string(8, '\x7F'))},
        {"offsets of three bytes", patched(trailer + 6, "\x03")},
        {"an offset pointing into the trailer", patched(trailer - 4, std::string(4, '\x7F'))},
        // libplist ended the process on an assertion handing out the first.
        {"a key holding NUL, in UTF-16", utf16Nul},
        {"a key holding NUL, in ASCII", asciiNul},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(isWithinPropertyListBounds(c.bytes)) << c.name;
        testing_support::TemporaryDirectory folder;
        folder.write("Info.plist", c.bytes);
        // object is asked rather than string, so a value of any type under the key would fail the
        // case.
        EXPECT_FALSE(foundation::Bundle::atPath(folder.path()).object("QuellinAppGroup")) << c.name;
    }
}

TEST(PropertyListBounds, ListsLibplistWritesAreTaken) {
    const std::string xml = nestedXMLInfo(6, kGroup);
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    ASSERT_NE(root, nullptr);
    char* binary = nullptr;
    std::uint32_t length = 0;
    // Both conversions need the tree, so they come before plist_free. The buffers they return are
    // separate memory and outlive it.
    plist_to_bin(root, &binary, &length);
    char* written = nullptr;
    std::uint32_t writtenLength = 0;
    plist_to_xml(root, &written, &writtenLength);
    plist_free(root);
    // Stops before the strings below are built, since making a std::string from a null pointer is
    // undefined.
    ASSERT_NE(binary, nullptr);
    ASSERT_NE(written, nullptr);
    // The length is needed because a binary list contains NUL bytes, at which a string made from
    // the pointer alone would end.
    EXPECT_TRUE(isWithinPropertyListBounds(std::string(binary, length))) << "binary";
    EXPECT_TRUE(isWithinPropertyListBounds(std::string(written, writtenLength))) << "XML";
    // libplist allocated both buffers, so they go back through its own functions.
    plist_to_bin_free(binary);
    plist_to_xml_free(written);
}

}  // namespace
