#pragma once
// A bundle's string table (`Localizable.strings`): the old-style property-list text of
// `"key" = "value";` pairs, with comments and C-like escapes, in UTF-8 or in UTF-16 with a
// byte-order mark. Tables come from bundles the widget does not control, so any bytes parse:
// ill-formed text reads as U+FFFD and a syntax fault ends the table, keeping the entries before
// it. Keys and values are valid UTF-8. A pure function, safe from any thread.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace foundation {

/// The largest table read, in bytes. Parsed, a table takes up to 14 times its size (a map node
/// and two texts for every entry, and the whole text decoded to 32-bit characters while it is
/// read): one of this size holding the shortest entries added 3.6 MB to a request's footprint,
/// and five of them, as many as a locale looks in, 13 MB, which keeps a request under the 30 MB
/// cap beside its own 3 to 5 MB. It holds some 2,000 commented entries of ordinary length;
/// the widget's own tables are under 2 KB.
inline constexpr std::size_t kStringsTableByteLimit = 256 * 1024;

/// Translations by key.
using StringsTable = std::map<std::string, std::string, std::less<>>;

/// The entries of a table's bytes; a later entry for the same key replaces an earlier one.
[[nodiscard]] StringsTable parseStringsTable(std::string_view bytes);

}  // namespace foundation
