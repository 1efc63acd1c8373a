// URL: RFC 3986 parsing with every component absent or present (possibly empty), file URLs,
// and path components that cannot add or climb folders.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "foundation/URL.hpp"

namespace {

using foundation::URL;
using Part = std::optional<std::string>;
// URLs are parsed from text or built from paths, and their components are then compared one by
// one, with this constant standing for a component that is not there at all. The parsing table
// sets the expected values, and the file URL test uses the same comparison to hold a built URL
// against a parsed one. Later tests append path segments and read file system paths back, which
// shows what escaping keeps and what decoding gives up. The last one only asks that odd or very
// long input is survived.
const std::nullopt_t absent = std::nullopt;

struct Components {
    Part scheme, user, password, host, port;
    std::string path;
    Part query, fragment;
};

// The text is a view with its own length, so a row can hold a zero byte.
struct Case {
    std::string_view text;
    std::optional<Components> expected;  // nothing: the text is refused
};

void expectComponents(const URL& url, const Components& expected, std::string_view text) {
    EXPECT_EQ(url.absoluteString(), text);
    EXPECT_EQ(url.scheme(), expected.scheme) << "scheme of \"" << text << "\"";
    EXPECT_EQ(url.user(), expected.user) << "user of \"" << text << "\"";
    EXPECT_EQ(url.password(), expected.password) << "password of \"" << text << "\"";
    EXPECT_EQ(url.host(), expected.host) << "host of \"" << text << "\"";
    EXPECT_EQ(url.port(), expected.port) << "port of \"" << text << "\"";
    EXPECT_EQ(url.path(), expected.path) << "path of \"" << text << "\"";
    EXPECT_EQ(url.query(), expected.query) << "query of \"" << text << "\"";
    EXPECT_EQ(url.fragment(), expected.fragment) << "fragment of \"" << text << "\"";
}

TEST(URLTest, ReportsEachComponentAsAbsentOrPresent) {
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"quellin://map", Components{"quellin", absent, absent, "map", absent, "", absent, absent}},
        {"Quellin://Map", Components{"Quellin", absent, absent, "Map", absent, "", absent, absent}},
        {"quellin://map/",
         Components{"quellin", absent, absent, "map", absent, "/", absent, absent}},
        {"quellin://map/x",
         Components{"quellin", absent, absent, "map", absent, "/x", absent, absent}},
        {"quellin://map//x/",
         Components{"quellin", absent, absent, "map", absent, "//x/", absent, absent}},
        {"quellin://map?a=1",
         Components{"quellin", absent, absent, "map", absent, "", "a=1", absent}},
        {"quellin://map?", Components{"quellin", absent, absent, "map", absent, "", "", absent}},
        {"quellin://map#x", Components{"quellin", absent, absent, "map", absent, "", absent, "x"}},
        {"quellin://map#", Components{"quellin", absent, absent, "map", absent, "", absent, ""}},
        {"quellin://map?#", Components{"quellin", absent, absent, "map", absent, "", "", ""}},
        {"quellin://map/p?q=1#f",
         Components{"quellin", absent, absent, "map", absent, "/p", "q=1", "f"}},
        {"quellin://map:80",
         Components{"quellin", absent, absent, "map", "80", "", absent, absent}},
        {"quellin://map:", Components{"quellin", absent, absent, "map", "", "", absent, absent}},
        {"quellin://user@map",
         Components{"quellin", "user", absent, "map", absent, "", absent, absent}},
        {"quellin://@map", Components{"quellin", "", absent, "map", absent, "", absent, absent}},
        {"quellin://u:p@map", Components{"quellin", "u", "p", "map", absent, "", absent, absent}},
        {"quellin://u:@map", Components{"quellin", "u", "", "map", absent, "", absent, absent}},
        {"quellin://u:p:q@map:1/",
         Components{"quellin", "u", "p:q", "map", "1", "/", absent, absent}},
        {"quellin:map",
         Components{"quellin", absent, absent, absent, absent, "map", absent, absent}},
        {"quellin:/map",
         Components{"quellin", absent, absent, absent, absent, "/map", absent, absent}},
        {"quellin:", Components{"quellin", absent, absent, absent, absent, "", absent, absent}},
        {"quellin:///", Components{"quellin", absent, absent, "", absent, "/", absent, absent}},
        {"file:///tmp/a%20b",
         Components{"file", absent, absent, "", absent, "/tmp/a%20b", absent, absent}},
        {"http://[::1]:8080/p",
         Components{"http", absent, absent, "::1", "8080", "/p", absent, absent}},
        {"//host/p", Components{absent, absent, absent, "host", absent, "/p", absent, absent}},
        {"relative/path?q",
         Components{absent, absent, absent, absent, absent, "relative/path", "q", absent}},
        // The platform's URL(string:) gives no URL for an empty text.
        {"", std::nullopt},
        {"not a url with spaces", std::nullopt},
        {"::", std::nullopt},
        {"quellin://map/%zz", std::nullopt},
        {"quellin://ma p", std::nullopt},
        {"quellin://map/\xff", std::nullopt},
        {"1quellin://map", std::nullopt},
        {"quellin://[::1", std::nullopt},
        {"quellin://map\0/x"sv, std::nullopt},
        {"\0"sv, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<URL> url = URL::fromString(c.text);
        // Once both sides agree on whether there is a URL, the next line can read the expected
        // components whenever there is one.
        ASSERT_EQ(url.has_value(), c.expected.has_value()) << "\"" << c.text << "\"";
        if (url) expectComponents(*url, *c.expected, c.text);
    }
}

TEST(URLTest, IsFileURLLooksAtTheScheme) {
    EXPECT_TRUE(URL::fromString("file:///tmp/x")->isFileURL());
    EXPECT_FALSE(URL::fromString("quellin://map")->isFileURL());
    // A bare path parses as a relative reference without a scheme, so it does not count as a file
    // URL.
    EXPECT_FALSE(URL::fromString("/tmp/x")->isFileURL());
}

TEST(URLTest, FileURLEscapesThePathAndReadsBackTheSame) {
    struct PathCase {
        const char* path;
        bool isDirectory;
        const char* text;
    };
    // A directory gets a closing slash only if it lacks one, so "/tmp/x/" and "/" stay as they
    // are. Characters that would change the meaning are escaped: a bare # would start the
    // fragment, ? the query, and % an escape. Escaping goes byte by byte, so the two UTF-8 bytes
    // of an accented e become %C3%A9.
    const PathCase cases[] = {
        {"/tmp/x", false, "file:///tmp/x"},
        {"/tmp/x", true, "file:///tmp/x/"},
        {"/tmp/x/", true, "file:///tmp/x/"},
        {"/", true, "file:///"},
        {"/a b/c#d?e%f", false, "file:///a%20b/c%23d%3Fe%25f"},
        {"/caf\xc3\xa9/[x]", false, "file:///caf%C3%A9/%5Bx%5D"},
        {"/keep/-._~!$&'()*+,;=:@", false, "file:///keep/-._~!$&'()*+,;=:@"},
    };
    for (const PathCase& c : cases) {
        const URL url = URL::fileURL(c.path, c.isDirectory);
        EXPECT_EQ(url.absoluteString(), c.text) << c.path;
        EXPECT_TRUE(url.isFileURL()) << c.path;
        std::string expectedPath = c.path;
        // Follows the closing slash rule of directories: "/tmp/x" is expected back as "/tmp/x/".
        // Reading the last character needs a path that is not empty, which holds for every row.
        if (c.isDirectory && expectedPath.back() != '/') expectedPath.push_back('/');
        EXPECT_EQ(url.fileSystemPath(), expectedPath) << c.path;

        // Building directly must agree with parsing the same text.
        const std::optional<URL> parsed = URL::fromString(url.absoluteString());
        ASSERT_TRUE(parsed) << c.path;
        EXPECT_EQ(*parsed, url);
        // Takes the expected values from the parsed URL, so a built URL whose parts are divided
        // differently fails with the name of the part.
        expectComponents(
            url,
            Components{parsed->scheme(), parsed->user(), parsed->password(), parsed->host(),
                       parsed->port(), parsed->path(), parsed->query(), parsed->fragment()},
            c.text);
    }
}

TEST(URLTest, FileURLOfARelativePathIsMadeAbsolute) {
    const URL url = URL::fileURL("relative/file");
    // What comes before the given path is left open, so only the leading slash and the tail are
    // checked.
    EXPECT_EQ(url.fileSystemPath().front(), '/');
    EXPECT_TRUE(url.fileSystemPath().ends_with("/relative/file"));
}

TEST(URLTest, AppendingPathComponentAddsOneEscapedSegment) {
    struct AppendCase {
        const char* base;
        const char* component;
        const char* text;
    };
    // The component becomes a single segment, so its own slashes turn into %2F. Exactly one slash
    // joins it to the base, whether or not the base ends in one and even if the base path is
    // empty. The segment goes in before the query and the fragment: "/x?q=1#f" plus "y" gives
    // "/x/y?q=1#f".
    const AppendCase cases[] = {
        {"file:///data/group/", "WidgetSnapshot.json", "file:///data/group/WidgetSnapshot.json"},
        {"file:///data/group", "WidgetSnapshot.json", "file:///data/group/WidgetSnapshot.json"},
        {"file:///data/", "a/b", "file:///data/a%2Fb"},
        {"file:///data/", "../../etc/passwd", "file:///data/..%2F..%2Fetc%2Fpasswd"},
        {"file:///data/", "a b?c#d%", "file:///data/a%20b%3Fc%23d%25"},
        {"quellin://map", "routes", "quellin://map/routes"},
        {"quellin://map/x?q=1#f", "y", "quellin://map/x/y?q=1#f"},
        {"quellin://map?", "y", "quellin://map/y?"},
    };
    for (const AppendCase& c : cases) {
        const std::optional<URL> base = URL::fromString(c.base);
        ASSERT_TRUE(base) << c.base;
        const URL appended = base->appendingPathComponent(c.component);
        EXPECT_EQ(appended.absoluteString(), c.text) << c.base << " + " << c.component;
        EXPECT_EQ(appended.query(), base->query()) << c.base;
        EXPECT_EQ(appended.fragment(), base->fragment()) << c.base;
    }
}

TEST(URLTest, AnEscapedSlashNeverBecomesAFolderInTheFileSystemPath) {
    const URL url = URL::fileURL("/data/group", true).appendingPathComponent("../../etc/passwd");
    // Decoding leaves %2F alone. If it became a slash here, the single name would fall apart into
    // ".." folders and climb out of the group's folder. Other escapes are decoded, as the space
    // below shows.
    EXPECT_EQ(url.fileSystemPath(), "/data/group/..%2F..%2Fetc%2Fpasswd");
    const URL spaced = URL::fileURL("/data/group", true).appendingPathComponent("a b");
    EXPECT_EQ(spaced.fileSystemPath(), "/data/group/a b");
}

TEST(URLTest, NeverCrashesOnOddInput) {
    // A quick sweep; the fuzzer covers the rest.
    std::string text;
    for (int i = 0; i < 256; ++i) {
        text.assign("quellin://");
        text.push_back(static_cast<char>(i));
        text.append("map/%");
        // Only one byte follows the percent sign, so the escape is cut short in every round.
        // Counting down pairs each value with a different one at the start: 65 goes with 190.
        text.push_back(static_cast<char>(255 - i));
        (void)URL::fromString(text);
        (void)URL::fromString(std::string_view(text).substr(0, 11));
    }
    // About a million slashes: the first two introduce an empty host and the rest are path. A
    // parser that recursed once per character could run out of stack here.
    const std::string deep(1 << 20, '/');
    EXPECT_TRUE(URL::fromString("quellin:" + deep));
    const std::string longHost = "quellin://" + std::string(1 << 20, 'a');
    EXPECT_TRUE(URL::fromString(longHost));
}

}  // namespace
