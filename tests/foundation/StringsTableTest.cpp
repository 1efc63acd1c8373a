// String tables as bundles hold them: syntax, escapes, encodings, and damaged bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "foundation/StringsTable.hpp"

namespace {

using Table = foundation::StringsTable;

/// `text` as UTF-16 bytes with a byte-order mark, the way older tools save string tables.
std::string utf16WithBOM(std::u16string_view text, bool bigEndian) {
    // The mark is U+FEFF written in the chosen byte order, which is how a reader tells the two
    // orders apart.
    std::string bytes = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
    // The loop goes by code units, not characters. A surrogate pair is written as its two units,
    // and a lone surrogate passes through unchanged, which the damaged UTF-16 case depends on.
    for (char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        // U+00E9 has high byte 00 and low byte E9, so it is written as 00 E9 in big endian and as
        // E9 00 in little endian.
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
}

// The bytes are a std::string because UTF-16 text is full of zero bytes, and a plain character
// pointer would lose its length at the first one. The name only labels a failure.
struct ParseCase {
    const char* name;
    std::string bytes;
    Table expected;
};

TEST(StringsTableParse, ReadsEntriesEscapesAndComments) {
    // Some values worked out: \U41x stops at the x and gives 0x41, "A"; octal \101 is 65, "A", and
    // \60 is 48, "0". The pair D83D DE00 combines to 0x10000 + 0xF400 + 0x200 = U+1F600. C0 AF
    // would be an overlong "/", and it gives one replacement character per byte, as do the three
    // bytes of an encoded surrogate.
    const ParseCase cases[] = {
        {"one pair", R"("Route paused" = "Route pausiert";)", {{"Route paused", "Route pausiert"}}},
        {"several pairs across lines",
         "\"a\" = \"1\";\n\"b\"=\"2\";\r\n  \"c\"\t=\t\"3\" ;",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"quote and backslash escapes",
         R"("k" = "say \"hi\" \\ bye";)",
         {{"k", "say \"hi\" \\ bye"}}},
        {"control escapes", R"("k" = "a\nb\tc\rd";)", {{"k", "a\nb\tc\rd"}}},
        {"escaped single quote", R"("k" = "it\'s";)", {{"k", "it's"}}},
        {"unicode escapes", R"("k" = "\U0041\U00e9\U2026";)", {{"k", "A\u00E9\u2026"}}},
        {"short unicode escape ends at a non-hex character", R"("k" = "\U41x";)", {{"k", "Ax"}}},
        {"surrogate pair escapes combine", R"("k" = "\UD83D\UDE00!";)", {{"k", "\U0001F600!"}}},
        {"lone high surrogate becomes a replacement", R"("k" = "\UD83Dx";)", {{"k", "\uFFFDx"}}},
        {"lone low surrogate becomes a replacement", R"("k" = "\UDE00";)", {{"k", "\uFFFD"}}},
        {"octal escape", R"("k" = "\101\60";)", {{"k", "A0"}}},
        {"escapes in keys", R"("a\"b" = "v";)", {{"a\"b", "v"}}},
        {"block comments anywhere",
         "/* Header\n   over lines */\n\"a\" = /* inline */ \"1\" /* before semicolon */;",
         {{"a", "1"}}},
        {"line comments",
         "// first line\n\"a\" = \"1\"; // after the entry\n\"b\" = \"2\";",
         {{"a", "1"}, {"b", "2"}}},
        {"comment markers inside strings are text",
         R"("a" = "/* not a comment */ // nor this";)",
         {{"a", "/* not a comment */ // nor this"}}},
        {"unquoted keys and values",
         "greeting.title = Hello;\npath/to:key-1_$ = \"v\";",
         {{"greeting.title", "Hello"}, {"path/to:key-1_$", "v"}}},
        {"a key alone translates to itself",
         R"("Walk"; "b" = "2";)",
         {{"Walk", "Walk"}, {"b", "2"}}},
        {"later duplicate replaces earlier", R"("k" = "old"; "k" = "new";)", {{"k", "new"}}},
        {"empty key and value", R"("" = "";)", {{"", ""}}},
        {"literal UTF-8 is kept",
         "\"Plan a route\" = \"Route planen \u2013 sp\u00E4ter\";",
         {{"Plan a route", "Route planen \u2013 sp\u00E4ter"}}},
        {"UTF-8 byte-order mark is skipped", "\xEF\xBB\xBF\"a\" = \"1\";", {{"a", "1"}}},
        {"whole table in braces",
         "{\n  \"a\" = \"1\";\n  \"b\" = \"2\";\n}",
         {{"a", "1"}, {"b", "2"}}},
        {"UTF-16 little endian with BOM",
         utf16WithBOM(u"\"Route paused\" = \"Route paus\u00E9e \U0001F6B6\";", false),
         {{"Route paused", "Route paus\u00E9e \U0001F6B6"}}},
        {"UTF-16 big endian with BOM",
         utf16WithBOM(u"/* c */ \"a\" = \"\u00FC\";", true),
         {{"a", "\u00FC"}}},
        {"invalid UTF-8 bytes become replacements",
         "\"k\" = \"a\xFF"
         "b\xC3\";",
         {{"k", "a\uFFFDb\uFFFD"}}},
        {"overlong UTF-8 is refused", "\"k\" = \"\xC0\xAF\";", {{"k", "\uFFFD\uFFFD"}}},
        {"UTF-8 encoded surrogate is refused byte by byte",
         "\"k\" = \"\xED\xA0\x80\";",
         {{"k", "\uFFFD\uFFFD\uFFFD"}}},
        {"UTF-16 lone surrogates become replacements",
         utf16WithBOM(
             std::u16string(u"\"k\" = \"a") + char16_t{0xD83D} + u"b" + char16_t{0xDE00} + u"\";",
             false),
         {{"k", "a\uFFFDb\uFFFD"}}},
        {"empty input", "", {}},
        {"only white space and comments", " \n/* nothing */\n// here\n", {}},
    };
    for (const auto& c : cases) {
        // Whole tables are compared, so an extra entry fails a case just as a missing or wrong one
        // does.
        EXPECT_EQ(foundation::parseStringsTable(c.bytes), c.expected) << c.name;
    }
}

TEST(StringsTableParse, MalformedTableKeepsTheEntriesBeforeTheFault) {
    // Reading stops at the first fault and does not pick up again after it. With the semicolon
    // missing after "b", neither "b" nor the well-formed "c" that follows is kept. An entry counts
    // only once its semicolon is read, so the last row loses "b" although its value is complete.
    // In the UTF-16 row the added byte is half a unit, and the entry before it stays.
    const ParseCase cases[] = {
        {"missing semicolon", "\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", {{"a", "1"}}},
        {"missing equals sign", R"("a" = "1"; "b" "2"; "c" = "3";)", {{"a", "1"}}},
        {"unterminated string", R"("a" = "1"; "b" = "never closed)", {{"a", "1"}}},
        {"unterminated block comment", R"("a" = "1"; /* never closed "b" = "2";)", {{"a", "1"}}},
        {"value missing", R"("a" = "1"; "b" = ;)", {{"a", "1"}}},
        {"stray character", "\"a\" = \"1\"; # \"b\" = \"2\";", {{"a", "1"}}},
        {"array value", R"("a" = "1"; "b" = ("x"); "c" = "3";)", {{"a", "1"}}},
        {"backslash at the very end", "\"a\" = \"1\"; \"b\" = \"x\\", {{"a", "1"}}},
        {"UTF-16 with an odd byte", utf16WithBOM(u"\"a\" = \"1\";", false) + "\x22", {{"a", "1"}}},
        {"last entry cut before its semicolon", R"("a" = "1"; "b" = "2")", {{"a", "1"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foundation::parseStringsTable(c.bytes), c.expected) << c.name;
    }
}

// Whatever point a table is cut at (a truncated download, a half-written file), what is read
// is a part of the whole table: an entry appears only once it is complete.
TEST(StringsTableParse, EveryPrefixYieldsOnlyCompleteEntries) {
    // One text holds both comment styles, a two-byte character, an unquoted pair, escapes and a
    // key alone, so that the cuts below fall inside each of them, even between the two bytes of
    // U+00B7.
    const std::string table =
        "/* Quellin */\n\"Route paused\" = \"Route pausiert\";\n// note\n"
        "\"%@ \u00B7 %@\" = \"%2$@ \u00B7 %1$@\";\nunquoted.key = value;\n"
        "\"esc\" = \"\\\"\\U00e9\\n\";\n\"Walk\";\n";
    const Table whole = foundation::parseStringsTable(table);
    // Without this count the loop below would prove nothing for a parser that reads no entries at
    // all, since an empty part never disagrees with the whole.
    ASSERT_EQ(whole.size(), 5U);
    // Both ends are included: length 0 is the empty input, and the full size is the table itself.
    for (std::size_t length = 0; length <= table.size(); ++length) {
        const Table part = foundation::parseStringsTable(std::string_view(table).substr(0, length));
        for (const auto& [key, value] : part) {
            const auto found = whole.find(key);
            // This has to end the test on failure, because the next line reads through the
            // iterator. A key cut short, such as "Wal", would be caught here; a value cut short is
            // caught by the comparison after it.
            ASSERT_NE(found, whole.end()) << "prefix " << length << " invented key " << key;
            EXPECT_EQ(found->second, value) << "prefix " << length << " key " << key;
        }
    }
}

// Tables come from bundles the widget does not control; arbitrary bytes must parse to
// something valid (never a crash, never invalid UTF-8 handed on to the renderer).
TEST(StringsTableParse, ArbitraryBytesGiveValidText) {
    // The fixed seed makes a failing round repeat on the next run. The standard fixes the
    // generator's numbers but not how the distributions use them, so another standard library may
    // try other bytes.
    std::mt19937 generator(20251215);
    // Mostly syntax characters, with pieces of multi-byte sequences and of byte-order marks, so
    // that strings, comments and escapes come up often. The literal is split before "0D8" because
    // those are hex digits and would otherwise be read as part of the \xBF escape.
    const std::string alphabet =
        "\"=;/*\\U{}() \nab\xC3\xA9\xFF\xFE\xEF\xBB\xBF"
        "0D8";
    // Both bounds of this distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 64);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const std::size_t size = length(generator);
        for (std::size_t i = 0; i < size; ++i) {
            // Even rounds draw from the alphabet and reach deep into the syntax; odd rounds draw
            // from all 256 byte values, zero included.
            bytes.push_back(round % 2 == 0 ? alphabet[pick(generator)]
                                           : static_cast<char>(anyByte(generator)));
        }
        const Table table = foundation::parseStringsTable(bytes);
        // The strict JSON writer refuses invalid UTF-8, so this checks every key and value.
        EXPECT_NO_THROW((void)nlohmann::json(table).dump()) << "round " << round;
    }
}

}  // namespace
